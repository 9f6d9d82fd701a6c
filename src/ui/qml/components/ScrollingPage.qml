import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts

// A page that scrolls vertically: its children go into a ColumnLayout (so they use Layout.*)
// centred horizontally, at most maxContentWidth wide, with a 20 px margin around it (top and
// bottom 20, each side at least 20, wider than the scroll bar). The scroll bar sits at the page's
// right edge, outside the content. PageUp and PageDown scroll while the focus is inside, and an
// item inside that takes the focus (by Tab, for instance) is scrolled into view.
//
//     ScrollingPage { maxContentWidth: 780; objectName: "settingsScroll"; Text { … } … }
//
// `flickable` is the page itself (a Flickable: contentY, contentHeight); `column` the layout.
Flickable {
    id: page

    property real maxContentWidth: 780
    // Room kept around the content and below the top.
    property real margin: 20
    property alias spacing: column.spacing
    readonly property Flickable flickable: page
    readonly property alias column: column
    readonly property alias scrollBar: vbar
    default property alias content: column.data
    readonly property real sideMargin: Math.max(margin, vbar.width + 4)

    // Scrolls so that `item` (inside the page) is shown with a little room around it.
    function ensureVisible(item: Item) {
        if (!item || height <= 0)
            return;
        const room = 12;
        const top = item.mapToItem(page.contentItem, 0, 0).y;
        const bottom = top + item.height;
        let y = page.contentY;
        if (bottom + room > y + page.height)
            y = bottom + room - page.height;
        if (top - room < y)
            y = top - room;
        page.contentY = Math.max(0, Math.min(y, page.contentHeight - page.height));
    }

    // Brings what the user just asked for (a result, an error, a new part) into view: its top is
    // shown even when it is taller than the page. Layouts place a newly shown item only when they
    // are next polished, so the page is scrolled now and once more after the next frame.
    // `announcement`, when given, is said by screen readers.
    function reveal(item: Item, announcement: string) {
        if (!item)
            return;
        const chain = [];
        for (let it = item; it && it !== page; it = it.parent)
            chain.unshift(it);
        for (const it of chain)
            it.ensurePolished();
        page.ensureVisible(item);
        page.pendingReveal = item;
        if (announcement && announcement.length > 0)
            page.announce(announcement);
    }

    // Says `text` to screen readers: an alert shown anew is read out by them (Qt 6.4 has no
    // announcement call of its own).
    function announce(text: string) {
        announcer.text = "";
        announcer.text = text;
        announcer.visible = false;
        announcer.visible = true;
    }

    property Item pendingReveal: null

    // Whether `item` is inside the content column.
    function holds(item: Item): bool {
        for (let it = item; it; it = it.parent) {
            if (it === column)
                return true;
        }
        return false;
    }

    contentWidth: width
    contentHeight: column.implicitHeight + 2 * margin
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    C.ScrollBar.vertical: C.ScrollBar {
        id: vbar
        objectName: "scrollingPageScrollBar"
    }

    Keys.onPressed: event => {
        const step = Math.max(40, page.height - 40);
        const last = Math.max(0, page.contentHeight - page.height);
        if (event.key === Qt.Key_PageDown) {
            page.contentY = Math.min(last, page.contentY + step);
            event.accepted = true;
        } else if (event.key === Qt.Key_PageUp) {
            page.contentY = Math.max(0, page.contentY - step);
            event.accepted = true;
        }
    }

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.window ? page.Window.window.activeFocusItem : null;
            if (item && page.visible && page.holds(item))
                page.ensureVisible(item);
        }
    }

    Connections {
        target: page.Window.window
        enabled: page.pendingReveal !== null
        function onFrameSwapped() {
            const item = page.pendingReveal;
            page.pendingReveal = null;
            if (item && page.visible)
                page.ensureVisible(item);
        }
    }

    // Drawn nothing: it only carries the last announcement to screen readers.
    Text {
        id: announcer
        objectName: "announcement"
        textFormat: Text.PlainText
        parent: page
        width: 1
        height: 1
        opacity: 0
        visible: false
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    ColumnLayout {
        id: column
        objectName: "scrollingPageColumn"
        x: (page.width - width) / 2
        y: page.margin
        width: Math.max(0, Math.min(page.maxContentWidth, page.width - 2 * page.sideMargin))
        spacing: 0
    }
}
