#pragma once
// What one weapon model is. A weapon in space copies type, index, size,
// damage, speed, lifetime, fire rate and power per shot from it. The server
// sends weapon descriptions without their names.
#include <string>
#include "platform/win32/w32_types.h"

namespace NETWORK { class cPacket; }

namespace OBJECTS {

class cWeaponDescription
{
public:
    // Type 0 plasma cannon, 1 missile launcher.
    static constexpr DWORD kTypeCount = 2;
    // Bytes of one record on the wire.
    static constexpr DWORD kWireSize = 56;

    cWeaponDescription();
    cWeaponDescription(const std::string& name, DWORD type, DWORD index, DWORD ammotype, float mass,
                       float size, float length, float cost, float armor, float extra, float damage,
                       float speed, float lifetime, float firerate, float powerpershot);

    // 56 bytes: everything but the name, which is not sent and stays as it
    // was. A record cut short, with a speed, lifetime or power per shot that
    // is not a finite number, or with a fire rate that is not a number, is
    // refused: false, a log line, and nothing is changed.
    bool Read(NETWORK::cPacket* packet);

    // How far a shot flies.
    float Range() const { return speed_ * lifetime_; }

    std::string name_;
    DWORD type_;          // 0 plasma cannon, 1 missile launcher
    DWORD index_;         // catalogue index
    DWORD ammotype_;
    float mass_;
    float size_;          // ship space taken
    float length_;
    float cost_;
    float armor_;
    float extra_;         // carried along, not used by the client
    float damage_;        // per hit
    float speed_;         // projectile speed
    float lifetime_;      // projectile lifetime, seconds
    float firerate_;
    float powerpershot_;  // energy drawn per shot
};

} // namespace OBJECTS
