#pragma once
// What the page's tests may read of the running game: a JSON text with the frame count, the saved level
// count, whether the developer's tools are on, which of the game's key labels are on screen, the player's
// position and place, the time scale, and the decided races, from the page's script as Module.ccall("stonesprint_state", "string"). It reads only;
// nothing the page calls here changes the game.

namespace app {

class WebGame;

namespace web_state {

// The game the hook reads from now on (null: none yet).
void Attach(WebGame* game);

}  // namespace web_state
}  // namespace app
