#pragma once

namespace bodro {

class Router;

// Registers every screen of the game with the router, by id. It lives above the shell, the map and
// the screens, so that the shell knows none of the screens it hosts.
void register_all_screens(Router& router);

}  // namespace bodro
