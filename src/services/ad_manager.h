#pragma once
#include <memory>

#include <QObject>

#include "services/ad_sdk.h"

namespace bodro {

class GameState;

// Placeholder until the advertising service is built.
class AdManager : public QObject {
    Q_OBJECT
public:
    AdManager(GameState& game, std::unique_ptr<AdSdk> sdk = nullptr, QObject* parent = nullptr)
        : QObject(parent), game_(game), sdk_(std::move(sdk)) {}

private:
    GameState& game_;
    std::unique_ptr<AdSdk> sdk_;
};

}  // namespace bodro
