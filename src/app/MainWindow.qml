import QtQuick
import QtQuick.Controls.Material
import Balimor

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Balimor"
    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    color: Theme.pageBackground
}
