// The car's own folder writes its fields.
void krNewCar::Finish(krNewCar& car)
{
    car.speed = 0.0f;
}
