#pragma once
// The docked player's account at the star base.
namespace USERINTERFACE {

class cStarBaseUser
{
public:
    cStarBaseUser() : money(100.0f) {}

    float money;
};

} // namespace USERINTERFACE
