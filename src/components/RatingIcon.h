#pragma once

#include <QString>

// The rating icon an answer button shows, read from its icon code "<status>,<score>" (an absent
// part is written "null"). No icon (empty result) for a missing code, for "null,null" and for a
// code whose status part is "null"; otherwise the score picks fxg100, fxg75, fxg50, fxg25 or
// fxg0, and any other score fxgnull. An empty status is a status: it still shows an icon.
namespace RatingIcon {

QString iconName(const QString &iconCode);

// The code a widget attaches to an answer button; a null QString counts as absent.
QString iconCode(const QString &status, const QString &score);

} // namespace RatingIcon
