#pragma once

#include "src/data/SoundConfig.h"

#include <string>

namespace prankcall {

// One chat entry: a reply option of the chat screen, or a bubble of the
// conversation. The id is the script line: 0 the greeting, else the option
// number.
struct MessageData {
    int id = 0;
    Player player = Player::SantaClaus;
    bool isPlayerMessage = false;
    // The row height last measured for the entry; 0 until measured.
    float cellSize = 0;
};

// Declared beside MessageData; nothing creates one.
struct ConversationData {
    int id = 0;
    Player player = Player::SantaClaus;
};

// The term of a script line: "k_" + kind + "_player_" or "_bot_" + line.
inline std::string ScriptTerm(Player player, bool isPlayerLine, int id)
{
    return "k_" + ToString(player) + (isPlayerLine ? "_player_" : "_bot_") + std::to_string(id);
}

} // namespace prankcall
