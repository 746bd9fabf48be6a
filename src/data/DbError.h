#pragma once

#include <QString>
#include <stdexcept>

// A failed statement or an unusable result. Carries the engine's text so the
// screen can show it (often behind "发生错误: ").
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
