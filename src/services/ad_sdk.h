#pragma once
// Placeholder: the advertising SDK interface is completed with AdManager.
namespace bodro {
class AdSdk {
public:
    virtual ~AdSdk() = default;
};
}  // namespace bodro
