import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Balimor

// A round button showing one icon of the icon font, with a tooltip; screen readers say the tooltip.
ToolButton {
    id: control
    property string iconName
    property string tip
    property color iconColor: Theme.primary

    implicitWidth: 44
    implicitHeight: 44
    contentItem: Icon {
        name: control.iconName
        color: control.enabled ? control.iconColor : "#8A9AA8"
    }
    ToolTip.visible: tip.length > 0 && hovered
    ToolTip.text: tip
    ToolTip.delay: 600
    Accessible.name: tip
}
