#pragma once
// The turret's row of the delivery gate: the authority's shots, to turrets only.
void DeclareTurretDeliveryRules();
