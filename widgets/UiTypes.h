#pragma once
// Small types shared by the widget classes.

#include <QObject>
#include <functional>

// An event handler that receives the control that fired it.
using TNotifyEvent = std::function<void(QObject* Sender)>;
