#pragma once
// The publisher-side settings of the heartbeat, in one place. The server has to agree with the
// app on all three: change them together with the server.

// The heartbeat endpoint in the framework's scrambled text form (first scrambled base64
// variant); unscrambled it is https://heartbeat.zorblix.example/v1/beat.
constexpr const char QV_HEARTBEAT_ADDRESS[] =
    "hZifoqx6dn29wcTc5drk5wLCFhIcEyQoPvo5U0NWYGNjNIJESYONkKo=";

// The words the halt key and the no-halt value are built from at run time, each passed three
// times through the first scrambled base64 encoder.
constexpr const char QV_HEARTBEAT_HALT_WORD[] = "halt";
constexpr const char QV_HEARTBEAT_NO_HALT_WORD[] = "carry";
