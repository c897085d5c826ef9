#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

namespace velira {

// The root's session operations as the screens above it receive them.
// Adopts a new session, given the trimmed e-mail and the token; it may
// return before the session is stored.
using LoginHandler = std::function<QCoro::Task<>(QString email, QString token)>;
// Ends the session.
using LogoutHandler = std::function<QCoro::Task<>()>;

} // namespace velira
