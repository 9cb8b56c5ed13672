#pragma once

namespace bodro {

// Whether a PulseAudio server (or PipeWire's stand-in for one) answers on its socket. Qt Multimedia
// reaches the server once per process and, started while none listens, stays without devices for
// good; asking first keeps it untouched until there is a server to reach. True where the server is
// not reached through a local socket that can be named here: Qt then tries on its own.
bool sound_server_answers();

}  // namespace bodro
