// The bridge to the Android system.
//
// `Android::Current()` is the desktop stand-in, set by "sdk/android.json" in the data folder:
// "apiLevel" (default 26). Moving to the back minimises the game's window; headless it does
// nothing else. A toast is logged and shown on the overlay (sdk.h) for Android's durations.
#pragma once

#include <string_view>

namespace engine {

enum class ToastLength { LENGTH_SHORT, LENGTH_LONG };

class Android {
public:
    virtual ~Android() = default;

    static Android& Current();

    // Build.VERSION.SDK_INT.
    virtual int SDK_INT() const = 0;
    // currentActivity.moveTaskToBack; true when the task moved.
    virtual bool moveTaskToBack(bool nonRoot) = 0;
    // Toast.makeText(activity, text, length).show().
    virtual void ShowToast(std::string_view text, ToastLength length) = 0;
};

}  // namespace engine
