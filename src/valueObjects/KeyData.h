#pragma once

#include <QString>

// The credentials of the signed-in account (first row of the Keys table).
struct KeyData
{
    qint32 user = 0;
    QString key;
    QString secret;
    qint32 collector = 0;
    QString logo;

    KeyData() = default;
    KeyData(qint32 user, QString key, QString secret, qint32 collector, QString logo)
        : user(user), key(std::move(key)), secret(std::move(secret)), collector(collector),
          logo(std::move(logo))
    {
    }

    bool operator==(const KeyData &) const = default;
};
