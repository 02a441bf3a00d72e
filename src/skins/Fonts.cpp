#include "Fonts.h"

#include "components/UiLogging.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QStringList>

static QString registerFont(const QString &path, const QString &fallback)
{
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
        qCWarning(lcUi) << "embedded font not available:" << path;
        return fallback;
    }
    return families.first();
}

Fonts *Fonts::instance()
{
    static Fonts *fonts = new Fonts;
    return fonts;
}

Fonts *Fonts::create(QQmlEngine *, QJSEngine *)
{
    load();
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void Fonts::load()
{
    Fonts *fonts = instance();
    if (fonts->m_loaded)
        return;
    fonts->m_loaded = true;
    fonts->m_regular =
        registerFont(QStringLiteral(":/Pollen/fonts/Roboto-Regular.ttf"), fonts->m_regular);
    fonts->m_bold = registerFont(QStringLiteral(":/Pollen/fonts/Roboto-Bold.ttf"), fonts->m_bold);
    // Text that names no font (a style's own parts, an editor before its font arrives) draws
    // with the regular face at the theme's body size (Theme.bodySize), sharing the body text's
    // font engine instead of making one at the system's default.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QFont font(fonts->m_regular);
        font.setPixelSize(20);
        QGuiApplication::setFont(font);
    }
}
