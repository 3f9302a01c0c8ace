#pragma once
// Inspector annotation: a header shown above the annotated field, plain or as a title.

#include <string>
#include <utility>

namespace CoreExtensions {

class CustomHeaderAttribute {
public:
    explicit CustomHeaderAttribute(std::string name, bool isTitle = false)
        : name(std::move(name)), isTitle(isTitle) {}

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    bool IsTitle() const { return isTitle; }
    void SetIsTitle(bool title) { isTitle = title; }

    bool operator==(const CustomHeaderAttribute&) const = default;

private:
    std::string name;
    bool isTitle;
};

}  // namespace CoreExtensions
