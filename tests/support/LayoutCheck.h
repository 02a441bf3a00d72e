#pragma once

#include <algorithm>
#include <QAccessible>
#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What a person would see wrong with a drawn window, as one message per fault naming the item
// (class, objectName, text and the nearest named ancestor). A view test lays the window out,
// then:
//
//   const QStringList problems = LayoutCheck::problems(view.window(), {keyboardRect});
//   QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
//
// Only what is drawn is checked: items that are hidden, fully transparent (themselves or an
// ancestor), of zero size, or wholly clipped away by a scrolling ancestor (content scrolled out
// of a Flickable, ListView or PathView) are left out, with everything below them. Containers,
// rectangles and other shapes are decoration: they may reach past the window (backdrops,
// shadows); what they hold is checked on its own. The rules, for what is checked:
//
// - Content (a Text with text, an Image with a source, a text field, a tap target) lies wholly
//   inside the window and is not cut by a clipping ancestor that does not scroll.
// - A Text is not truncated (elided or cut at maximumLineCount), and its painted text fits its
//   box: it neither runs below it nor past its sides.
// - A tap target that is enabled is at least 48 x 48 px. A tap target is what a person is told
//   can be pressed: a MouseArea, a Qt Quick Controls control that takes presses (buttons,
//   sliders, combo and spin boxes, dials, tumblers), or an item whose accessible interface
//   offers a press, toggle or increase action (drawings with Accessible.onPressAction). A
//   TapHandler alone does not make one: the app's labels and boxes all carry one, and those
//   whose taps mean something say so with an accessible Press.
// - A clipping Flickable whose content is larger than its view scrolls, and shows a scroll
//   indicator while it does: a visible ScrollBar or ScrollIndicator, or a visible item whose
//   objectName contains "scroll", among its own children or its siblings. A spinning column (a
//   ListView that keeps its current row in the highlight) needs none: the rows it shows above
//   and below say that it turns.
// - Texts are not drawn over each other, and a text does not run onto a tap target it is not
//   part of (a text wholly on a tappable panel belongs to the panel). What an opaque rectangle
//   painted between the two hides (a notice's card over the page) is not seen together.
// - With a keyboard rectangle (scene coordinates; empty when no keyboard is up): no content
//   lies under it (a tap target taller than half the window is a backdrop, which may); a text
//   field has the focus, and its visible part lies wholly above the keyboard, as do the items
//   named in aboveKeyboard (the button that acts on the field). Pass the keyboard's own item in
//   skip.
namespace LayoutCheck {

struct Options
{
    QRectF keyboard;
    // objectNames of items (the button acting on the field) that must show above the keyboard.
    QStringList aboveKeyboard;
    // Subtrees not checked: the on-screen keyboard itself, text meant to move off the screen.
    QList<const QQuickItem *> skip;
};

namespace detail {

// Sub-pixel layouts round; a fault is a whole pixel or more.
constexpr qreal tolerance = 1.0;
constexpr qreal minTouch = 48.0;

inline bool inherits(const QObject *object, const char *className)
{
    return object->inherits(className);
}

// "Text", "ButtonDrawing": the QML type's name, without Qt's prefix or the QML type suffix.
inline QString typeName(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    static const QRegularExpression qmlSuffix(QStringLiteral("(_QML(TYPE)?_\\d+)+$"));
    name.remove(qmlSuffix);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    return name;
}

// The item's own box in the scene (a Text's boundingRect is its painted text, not its box).
inline QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(QPointF(0, 0), item->size()));
}

// The drawn item of that objectName, searched in the visual tree.
inline QQuickItem *findDrawn(QQuickItem *from, const QString &name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems())
        if (QQuickItem *found = findDrawn(child, name))
            return found;
    return nullptr;
}

inline QString describe(const QQuickItem *item)
{
    QString text = typeName(item);
    if (!item->objectName().isEmpty())
        text += QStringLiteral(" '%1'").arg(item->objectName());
    const QVariant shown = item->property("text");
    if (shown.typeId() == QMetaType::QString && !shown.toString().isEmpty()) {
        QString words = shown.toString().simplified();
        if (words.size() > 40)
            words = words.left(39) + QChar(0x2026);
        text += QStringLiteral(" \"%1\"").arg(words);
    }
    if (item->objectName().isEmpty()) {
        for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
            if (!up->objectName().isEmpty()) {
                text += QStringLiteral(" in '%1'").arg(up->objectName());
                break;
            }
    }
    const QRectF box = sceneBox(item);
    text += QStringLiteral(" at %1,%2 %3x%4")
                .arg(qRound(box.x()))
                .arg(qRound(box.y()))
                .arg(qRound(box.width()))
                .arg(qRound(box.height()));
    return text;
}

inline bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - tolerance && inner.top() >= outer.top() - tolerance &&
           inner.right() <= outer.right() + tolerance &&
           inner.bottom() <= outer.bottom() + tolerance;
}

inline bool isTextField(const QQuickItem *item)
{
    return inherits(item, "QQuickTextInput") || inherits(item, "QQuickTextEdit");
}

inline bool isScroller(const QQuickItem *item)
{
    return inherits(item, "QQuickFlickable") || inherits(item, "QQuickPathView");
}

inline bool offersPress(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction()) ||
           names.contains(QAccessibleActionInterface::toggleAction()) ||
           names.contains(QAccessibleActionInterface::increaseAction());
}

inline bool isTapTarget(QQuickItem *item)
{
    for (const char *control :
         {"QQuickMouseArea", "QQuickAbstractButton", "QQuickSlider", "QQuickRangeSlider",
          "QQuickComboBox", "QQuickSpinBox", "QQuickDial", "QQuickTumbler"})
        if (inherits(item, control))
            return true;
    return offersPress(item);
}

inline bool hasContent(const QQuickItem *item)
{
    if (inherits(item, "QQuickText"))
        return !item->property("text").toString().isEmpty();
    if (inherits(item, "QQuickImageBase"))
        return !item->property("source").toUrl().isEmpty();
    return isTextField(item);
}

inline bool isScrollIndicator(const QQuickItem *item)
{
    return item->isVisible() &&
           (inherits(item, "QQuickScrollBar") || inherits(item, "QQuickScrollIndicator") ||
            item->objectName().contains(QLatin1String("scroll"), Qt::CaseInsensitive));
}

inline bool showsScrollIndicator(const QQuickItem *flickable)
{
    QList<QQuickItem *> near = flickable->childItems();
    if (flickable->parentItem())
        near += flickable->parentItem()->childItems();
    for (const QQuickItem *item : near)
        if (item != flickable && isScrollIndicator(item))
            return true;
    return false;
}

struct Walk
{
    Walk(const Options &options, QSizeF window) : options(options), window(QPointF(0, 0), window) {}

    const Options &options;
    QRectF window;
    QStringList problems;

    // What is drawn where, for the overlap rule: texts by their painted text, tap targets by
    // their box, both as far as they are shown; group is the outermost tap target holding
    // the item (itself when it is one), so a button's caption and its press area go together.
    struct Drawn
    {
        const QQuickItem *item;
        QRectF shown;
        bool text;
        const QQuickItem *group;
        int order; // in paint order
    };
    QList<Drawn> drawn;
    // Opaque rectangles (cards, panels, backdrops) in paint order: what they cover is hidden.
    QList<Drawn> covers;
    int painted = 0;

    void report(const QQuickItem *item, const QString &what)
    {
        problems.append(describe(item) + QStringLiteral(": ") + what);
    }

    // A tap target the size of a page (a press beside the fields closes the keyboard) is a
    // backdrop: the keyboard may cover its lower part.
    bool isBackdrop(const QRectF &box) const { return box.height() > window.height() / 2; }

    bool underKeyboard(const QRectF &shown) const
    {
        const QRectF hidden = shown.intersected(options.keyboard);
        return hidden.width() > tolerance && hidden.height() > tolerance;
    }

    void checkText(const QQuickItem *text, const QSizeF &size)
    {
        if (text->property("truncated").toBool()) {
            report(text, QStringLiteral("is truncated"));
            return;
        }
        const qreal painted = text->property("contentHeight").toReal();
        const qreal wide = text->property("contentWidth").toReal();
        if (painted > size.height() + tolerance)
            report(text, QStringLiteral("runs below its box (%1 px of text in %2 px)")
                             .arg(qRound(painted))
                             .arg(qRound(size.height())));
        else if (wide > size.width() + tolerance)
            report(text, QStringLiteral("runs past its sides (%1 px of text in %2 px)")
                             .arg(qRound(wide))
                             .arg(qRound(size.width())));
    }

    void checkFlickable(const QQuickItem *flickable)
    {
        if (!flickable->clip())
            return; // what it holds is drawn, and checked, wherever it lies
        const bool taller =
            flickable->property("contentHeight").toReal() > flickable->height() + tolerance;
        const bool wider =
            flickable->property("contentWidth").toReal() > flickable->width() + tolerance;
        // ListView.StrictlyEnforceRange: a spinning column.
        const bool spinner = flickable->property("highlightRangeMode").toInt() == 2;
        if ((!taller && !wider) || spinner)
            return;
        if (!flickable->property("interactive").toBool())
            report(flickable, QStringLiteral("hides part of its content and does not scroll"));
        else if (!showsScrollIndicator(flickable))
            report(flickable, QStringLiteral("scrolls but shows no scroll indicator"));
    }

    // clip: what the clipping ancestors leave of the scene; cutter: the innermost of them that
    // does not scroll and cuts (null while none does).
    void visit(QQuickItem *item, const QRectF &clip, const QQuickItem *clipper, bool scrolling,
               const QQuickItem *group, qreal opacity)
    {
        if (!item->isVisible() || item->opacity() <= 0.0 || options.skip.contains(item))
            return;
        opacity *= item->opacity();
        const int order = painted++;
        const QRectF box = sceneBox(item);
        const QRectF shown = box.intersected(clip);
        const bool isDrawn = !box.isEmpty() && !shown.isEmpty();
        bool target = false;

        if (isDrawn) {
            target = isTapTarget(item);
            if (target && !group)
                group = item;
            if (target || hasContent(item)) {
                if (!scrolling && clipper && !within(box, clip))
                    report(item, QStringLiteral("is cut by the clip of ") + describe(clipper));
                else if (!within(shown, window))
                    report(item, QStringLiteral("lies outside the %1x%2 window")
                                     .arg(qRound(window.width()))
                                     .arg(qRound(window.height())));
                else if (underKeyboard(shown) && !(target && isBackdrop(box)))
                    report(item, QStringLiteral("lies under the keyboard (top %1)")
                                     .arg(qRound(options.keyboard.top())));
            }
            // A MouseArea's own `enabled` switches its presses off without disabling the item.
            if (target && item->isEnabled() && item->property("enabled").toBool() &&
                (box.width() < minTouch - 0.01 || box.height() < minTouch - 0.01))
                report(item, QStringLiteral("is a tap target smaller than 48 x 48 px"));
            if (inherits(item, "QQuickText") && hasContent(item)) {
                checkText(item, item->size());
                const QRectF text = item->mapRectToScene(item->boundingRect()).intersected(clip);
                if (!text.isEmpty())
                    drawn.append({item, text, true, group, order});
            } else if (target && item->isEnabled()) {
                drawn.append({item, shown, false, group, order});
            }
            if (inherits(item, "QQuickRectangle") && opacity >= 1.0 &&
                item->property("color").value<QColor>().alpha() == 255)
                covers.append({item, shown, false, nullptr, order});
            if (inherits(item, "QQuickFlickable"))
                checkFlickable(item);
        } else if (box.isEmpty() && item->clip()) {
            return; // a clipping item of no size shows nothing of what it holds
        }

        QRectF childClip = clip;
        const QQuickItem *childClipper = clipper;
        bool childScrolling = scrolling;
        if (item->clip()) {
            childClip = clip.intersected(box);
            if (childClip.isEmpty())
                return;
            childClipper = item;
            childScrolling = isScroller(item);
        }
        // Children are painted by z, then in the order they were made.
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (QQuickItem *child : children)
            visit(child, childClip, childClipper, childScrolling, group, opacity);
    }

    // Whether an opaque rectangle painted after `under` (and not holding it) and before `over`
    // (or holding it) hides all of `area`: then the two are not seen together there.
    bool hidden(const Drawn &under, const Drawn &over, const QRectF &area) const
    {
        for (const Drawn &cover : covers)
            if (cover.order > under.order && cover.order <= over.order &&
                !isAncestor(cover.item, under.item) && cover.shown.contains(area))
                return true;
        return false;
    }

    static bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
    {
        for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
            if (up == ancestor)
                return true;
        return false;
    }

    // Texts drawn over each other, and texts running onto a tap target they do not belong to
    // (a text wholly on a tappable panel is the panel's).
    void checkOverlaps()
    {
        const auto overlap = [](const QRectF &a, const QRectF &b) {
            const QRectF both = a.intersected(b);
            return both.width() > tolerance && both.height() > tolerance;
        };
        for (qsizetype k = 0; k < drawn.size(); ++k) {
            const Drawn &text = drawn.at(k);
            if (!text.text)
                continue;
            for (qsizetype j = 0; j < drawn.size(); ++j) {
                const Drawn &other = drawn.at(j);
                if (j == k || (other.text && j < k) || !overlap(text.shown, other.shown) ||
                    isAncestor(text.item, other.item) || isAncestor(other.item, text.item))
                    continue;
                const QRectF area = text.shown.intersected(other.shown);
                if (text.order < other.order ? hidden(text, other, area)
                                             : hidden(other, text, area))
                    continue;
                if (other.text)
                    report(text.item, QStringLiteral("is drawn over ") + describe(other.item));
                else if (other.group != text.group && !within(text.shown, other.shown))
                    report(text.item,
                           QStringLiteral("runs onto the tap target ") + describe(other.item));
            }
        }
    }

    void checkKeyboard(QQuickWindow &window)
    {
        const QRectF &keyboard = options.keyboard;
        if (keyboard.isEmpty())
            return;
        QQuickItem *focus = window.activeFocusItem();
        if (!focus || !isTextField(focus)) {
            problems.append(
                QStringLiteral("The keyboard is up but no text field has the focus") +
                (focus ? QStringLiteral(" (") + describe(focus) + QLatin1Char(')') : QString()));
        } else {
            QRectF shown = sceneBox(focus);
            for (const QQuickItem *up = focus->parentItem(); up; up = up->parentItem())
                if (up->clip())
                    shown = shown.intersected(sceneBox(up));
            if (shown.isEmpty() || shown.bottom() > keyboard.top() + tolerance)
                report(focus, QStringLiteral("has the focus but is not wholly above the keyboard "
                                             "(top %1)")
                                  .arg(qRound(keyboard.top())));
        }
        for (const QString &name : options.aboveKeyboard) {
            QQuickItem *item = findDrawn(window.contentItem(), name);
            if (!item || !item->isVisible()) {
                problems.append(QStringLiteral("'%1' should show above the keyboard but is not "
                                               "shown")
                                    .arg(name));
                continue;
            }
            const QRectF box = sceneBox(item);
            if (box.bottom() > keyboard.top() + tolerance || !within(box, this->window))
                report(item, QStringLiteral("is not wholly above the keyboard (top %1)")
                                 .arg(qRound(keyboard.top())));
        }
    }
};

} // namespace detail

// Every fault found in the window as it is laid out now; empty when there is none.
inline QStringList problems(QQuickWindow &window, const Options &options = {})
{
    detail::Walk walk(options, QSizeF(window.size()));
    // The window cuts nothing off: what lies past its edges is drawn where no one sees it.
    const QRectF everywhere(-1e9, -1e9, 2e9, 2e9);
    walk.visit(window.contentItem(), everywhere, nullptr, false, nullptr, 1.0);
    walk.checkOverlaps();
    walk.checkKeyboard(window);
    return walk.problems;
}

inline QStringList problems(QQuickWindow *window, const Options &options = {})
{
    return problems(*window, options);
}

} // namespace LayoutCheck
