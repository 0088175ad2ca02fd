/*
 * An empty class under high/; low/ computes a class id from its name.
 */
#pragma once
class HighThing
{
};
