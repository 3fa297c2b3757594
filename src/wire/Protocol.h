#pragma once

#include <QString>

namespace vantorel {

// The client version the login request carries; the service refuses older ones.
inline const QString kClientVersion = QStringLiteral("10.09");

}  // namespace vantorel
