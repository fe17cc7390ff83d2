// The built-in configurations of the fly camera: flying ("Default") and gliding ("Glide").
#pragma once

#include "camera/config.h"

class FlyConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
    // The loaded values again, in "Default": what a flight or a camera volume changed is undone.
    // Restored from a copy kept at load, so a glide's camera switch neither reads the file nor
    // allocates; a configuration whose modes changed since is loaded afresh.
    void Reload();

private:
    OrderedMap<ParamMap> loaded;
};
