// Only reads and calls.
float Read(krNewCar* car)
{
    car->SetRaceGap(car->speed);
    return car->race.gap >= 1.0f ? car->speed : 0.0f;
}
