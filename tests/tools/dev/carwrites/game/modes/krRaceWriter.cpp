// Writes through each kind of car name, and reads and calls that are no breach.
void Planted(krMessageReceiver* entity, krNewCar& car, const krNewCar& seen)
{
    auto* found = AsNewCar(entity);
    found->race.gap = 2.0f;
    car.owner[1] = 7;
    ++car.speed;
    car.MutableRace().gap = 3.0f;
    krCarInternals::Race(car).gap = 1.0f;
    const float gap = car.Race().gap;
    const float read = seen.speed;
    const bool same = car.speed == read;
    car.SetRaceGap(read);
    (void)same;
    (void)gap;
}
