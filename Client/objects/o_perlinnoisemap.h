#pragma once
// One colour stop of a planet's colour gradient: where along the gradient it
// sits and what it gives there. Colours, alpha and position run 0 to 1.
namespace OBJECTS {

class cPerlinNoiseMap
{
public:
    // Every stop gets the same last value; kept as a value of its own
    // because the normal maps' alpha is made from it.
    static constexpr float kPower = 30.0f;

    cPerlinNoiseMap(float position, float alpha, float red, float green, float blue, float bump);

    float position_;
    float alpha_;
    float red_;
    float green_;
    float blue_;
    float bump_;    // strength of the normal map where this colour lies
    float power_;   // always kPower
};

} // namespace OBJECTS
