pragma Singleton
import QtQuick

// The app's look in one place: the palette, the type scale, spacing and the smallest touch
// target. Views and skins take their colours and sizes from here; only this file and the
// skins hold colour values.
QtObject {
    // Palette.
    readonly property color surface: "#ffffff"        // boxes, cards, fields
    readonly property color ink: "#1d2b36"            // body text
    readonly property color inkOnPrimary: "#ffffff"   // text on the brand colour
    readonly property color placeholderInk: "#7b8b97" // prompts in empty fields
    readonly property color inkMuted: "#33424e"       // secondary text
    readonly property color inkSoft: "#40535f"        // hints and captions
    readonly property color inkFaint: "#4d6270"       // small print
    readonly property color primary: "#0f5e73"        // the brand colour: headings, focus, chosen rows
    readonly property color primaryDark: "#083b49"
    readonly property color accent: "#0091c9"         // project and screen titles
    readonly property color success: "#2e8b57"
    readonly property color warningInk: "#8a5a00"
    readonly property color error: "#c62828"
    readonly property color focusRing: "#f2a900"      // the keyboard focus outline
    readonly property color frame: "#c9d3db"          // borders of boxes and lists
    readonly property color fieldFrame: "#b8c4ce"     // borders of text fields
    readonly property color cardFrame: "#d5e3ea"      // borders of the set-up cards
    readonly property color track: "#dde5ea"          // progress bar track
    readonly property color stripe: "#f4f7f9"         // alternate list rows
    readonly property color panel: "#e6f0f4"          // tinted panels
    readonly property color backdropTop: "#e3f2f8"    // top of the set-up screens' gradient
    readonly property color backdropBottom: "#e6eef2" // foot of the survey screen's gradient
    readonly property color scrim: "#66000000"        // dims what lies under a notice
    readonly property color rowSelected: "#f6e771"    // chosen rows of the list questions
    readonly property color focus: "#f2a900"          // the keyboard's current item
    readonly property color scrollIndicator: "#8fa1ad" // the thumb of a list that scrolls

    // Type scale, in pixels at the design size.
    readonly property int fontSmall: 18
    readonly property int fontBody: 20
    readonly property int fontLarge: 22
    readonly property int fontHeading: 26
    readonly property int fontTitle: 30
    readonly property int fontDisplay: 44

    // Spacing, in pixels at the design size.
    readonly property int spacingSmall: 8
    readonly property int spacing: 12
    readonly property int spacingLarge: 20

    // Box corners and the smallest comfortable touch target.
    readonly property int radius: 16
    readonly property int minTouch: 48
}
