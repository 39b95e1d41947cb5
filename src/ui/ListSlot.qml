import QtQuick

// An empty header, footer or highlight for a list, as large as what is put into it: the view that owns the
// list sets the content's parent to the list's headerItem (footerItem, highlightItem). Qt 6.4 makes a
// list's header only from a component that is not bound to the file it is written in, so a view whose
// components are bound keeps the content among its own items and gives the list this empty frame, made
// with Qt.createComponent and the list as the component's parent (which keeps the component alive).
Item {
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
}
