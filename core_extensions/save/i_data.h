#pragma once
// What every saved data type is: an object that knows its first-run state.

namespace CoreExtensions {

class IData {
public:
    virtual ~IData() = default;
    // Puts a freshly constructed object into its first-run state; called when a load finds no file.
    virtual void Init() = 0;
};

}  // namespace CoreExtensions
