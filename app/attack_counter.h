// Counts the attacks a held weapon makes, as the bots and the report see them: a gun's shot is a
// round gone from its cartridge (a minigun winding up fires none), a melee weapon's blow a new
// attack time.
#pragma once

namespace Game::Weapons {
class Weapon;
}

namespace app {

class AttackCounter {
public:
    // The attacks `weapon` made since the last look; a weapon other than the last one starts over.
    int Look(const Game::Weapons::Weapon* weapon);

private:
    const Game::Weapons::Weapon* last = nullptr;
    int cartridge = 0;
    float attackTime = 0;
};

}  // namespace app
