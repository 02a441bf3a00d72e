pragma Singleton
import QtQuick
import QtQuick.Window

// The app's look in one place: the palette, the type scale, spacing and the smallest touch
// target. Views and skins take their colours and sizes from here; no other file holds colour
// values.
QtObject {
    // Palette.
    readonly property color surface: "#ffffff"        // boxes, cards, fields
    readonly property color ink: "#1d2b36"            // body text
    readonly property color inkOnPrimary: "#ffffff"   // text on the brand colour
    readonly property color placeholderInk: "#5e6e79" // prompts in empty fields
    readonly property color inkMuted: "#33424e"       // secondary text
    readonly property color inkSoft: "#40535f"        // hints and captions
    readonly property color inkFaint: "#4d6270"       // small print
    readonly property color primary: "#0f5e73"        // the brand colour: headings, focus, chosen rows
    readonly property color primaryDark: "#083b49"
    readonly property color accent: "#00729e"         // project and screen titles
    readonly property color success: "#287a4c"        // Start, Finish and progress
    readonly property color successDark: "#1a5c37"
    readonly property color warningInk: "#8a5a00"
    readonly property color error: "#c62828"
    readonly property color focusRing: "#b57a00"      // the keyboard focus outline
    readonly property color frame: "#c9d3db"          // borders of cards, notices and row lines
    readonly property color fieldFrame: "#7a8a96"     // borders of text fields
    readonly property color cardFrame: "#d5e3ea"      // borders of the set-up cards
    readonly property color track: "#dde5ea"          // progress bar track
    readonly property color stripe: "#f4f7f9"         // alternate list rows
    readonly property color panel: "#e6f0f4"          // tinted panels
    readonly property color backdropTop: "#e3f2f8"    // top of the set-up screens' gradient
    readonly property color backdropBottom: "#e6eef2" // foot of the survey screen's gradient
    readonly property color scrim: "#66000000"        // dims what lies under a notice
    readonly property color rowSelected: "#f6e771"    // chosen rows of the list questions
    readonly property color focus: "#f2a900"          // the keyboard's current item
    readonly property color scrollIndicator: "#7a8a96" // the thumb of a list that scrolls

    // Buttons (src/skins): each style's fill, frame and caption. Frames stand out 3 to 1 from
    // every light background a button sits on, captions 4.5 to 1 from their fill.
    // The border of every control: answer, ordinary and bar buttons, list boxes, picture
    // tiles and the date spinner's columns.
    readonly property color controlFrame: "#6b7d8a"
    readonly property color buttonFill: "#e8eef2"     // ordinary buttons (Close app, Keep)
    readonly property color altFrame: "#5b6b78"       // alternative buttons
    readonly property color option: "#fff1a8"         // the yellow option, not chosen
    readonly property color optionFrame: "#8f7200"
    readonly property color optionInk: "#3a3000"
    readonly property color optionChosen: "#f2b705"   // the yellow option, chosen
    readonly property color optionChosenFrame: "#7a5c00"
    readonly property color optionChosenInk: "#1d1700"
    readonly property color barTop: "#ffffff"         // a button bar's segment, shaded
    readonly property color barBottom: "#dfe7ec"
    readonly property color barChosenTop: "#0a4757"   // the chosen segment, drawn pressed
    readonly property color barChosenBottom: "#13708a"

    // Type scale: the few text sizes every screen draws with, in pixels at the design size.
    // Each is drawn through the layout rule below (caption(unit), body(unit), ...), rounded to
    // whole pixels, so that the screens at one window size share a handful of font engines
    // instead of making one for every size a view or a button's height would pick.
    readonly property int captionSize: 18 // small print, hints, a list's headings
    readonly property int bodySize: 20    // messages and secondary text
    readonly property int answerSize: 22  // fields, answers and button captions
    readonly property int headingSize: 26 // questions and welcome texts
    readonly property int titleSize: 30   // screen titles
    readonly property int displaySize: 44 // a survey's title and the page-wide notices
    readonly property int minCaptionText: 16

    // Spacing, in pixels at the design size.
    readonly property int spacingSmall: 8
    readonly property int spacing: 12
    readonly property int spacingLarge: 20

    // Box corners and the smallest comfortable touch target.
    readonly property int radius: 16
    readonly property int minTouch: 48

    // The layout rule every screen follows. Sizes are design pixels (a 1024 x 768 screen) times
    // one scale, taken from the smaller side of the space and the screen's density, so that a
    // portrait tablet draws as large as the same tablet turned on its side. Floors keep text
    // readable at arm's length and targets easy to hit whatever the scale.
    readonly property int designShortSide: 768
    readonly property int minAnswerText: 20 // answer and body text
    readonly property int minGap: 12        // between neighbouring targets
    // Logical pixels per millimetre at 96 dpi; denser screens draw their pixels smaller.
    readonly property real referenceDensity: 96 / 25.4
    // Up to a quarter larger on screens denser than 120 dpi.
    readonly property real densityFactor: Screen.pixelDensity > 0
        ? Math.max(1, Math.min(1.25, Screen.pixelDensity / (referenceDensity * 1.25))) : 1

    // The scale for a space of the given size; shortSide is the space's smaller side at the
    // design size (the whole screen's by default).
    function scaleFor(width: real, height: real, shortSide: real): real {
        const side = Math.min(width, height);
        const design = shortSide > 0 ? shortSide : designShortSide;
        return Math.max(0.75, Math.min(1.6, side / design * densityFactor));
    }
    // A design size in pixels at the given scale, never below the floor.
    function px(size: real, scale: real, floor: real): real {
        return Math.max(floor > 0 ? floor : 0, Math.round(size * scale));
    }
    function text(size: real, scale: real): real { return px(size, scale, minAnswerText); }
    function caption(scale: real): real { return px(captionSize, scale, minCaptionText); }
    function body(scale: real): real { return text(bodySize, scale); }
    function answer(scale: real): real { return text(answerSize, scale); }
    function heading(scale: real): real { return text(headingSize, scale); }
    function title(scale: real): real { return text(titleSize, scale); }
    function display(scale: real): real { return text(displaySize, scale); }
    // The scale of the whole window an item is drawn in, for parts (a button's face) that
    // do not know their view's.
    function windowScale(width: real, height: real): real {
        return width > 0 && height > 0 ? scaleFor(width, height, designShortSide) : 1;
    }
    function gap(size: real, scale: real): real { return px(size, scale, minGap); }
    function target(size: real, scale: real): real { return px(size, scale, minTouch); }
    // Portrait stacks what landscape puts side by side.
    function isPortrait(width: real, height: real): bool { return height > width; }
}
