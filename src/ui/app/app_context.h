#pragma once

namespace bodro {

class Services;
class Router;
class FrameLoop;

// What every screen gets: the services, the router and the frame loop.
struct AppContext {
    Services& services;
    Router& router;
    FrameLoop& frames;
};

}  // namespace bodro
