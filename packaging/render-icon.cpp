/*
 * Loads the SVG once and renders it anew for every requested size, so small icons come from the
 * vectors and not from a shrunken bitmap. Sizes are taken in argument order and the first failure
 * ends the run, leaving the PNGs already written in place. The exit code is 2 for bad arguments, 1
 * for an unreadable source or a failed write.
 */
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Draws an SVG into square PNGs, one per size, for the icon theme:
// render-icon SOURCE.svg OUTPUT_DIR NAME SIZE... writes OUTPUT_DIR/SIZExSIZE/apps/NAME.png.
int main(int argc, char *argv[])
{
    // Drawing needs no screen; the build machine may have none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    // Five counts the program name, so at least one size must follow NAME.
    if (arguments.size() < 5) {
        err << "usage: render-icon SOURCE.svg OUTPUT_DIR NAME SIZE...\n";
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        err << "render-icon: cannot read " << arguments.at(1) << '\n';
        return 1;
    }
    for (const QString &text : arguments.mid(4)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size <= 0) {
            err << "render-icon: not a size: " << text << '\n';
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the drawing paints
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(2)).arg(size);
        const QString file = folder + u'/' + arguments.at(3) + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            err << "render-icon: cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
