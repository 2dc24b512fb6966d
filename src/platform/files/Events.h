#pragma once

#include <QObject>

#include <functional>

namespace pl {

// An event property: a handler whose first argument is the sender.
using TNotifyEvent = std::function<void(QObject* sender)>;

}  // namespace pl
