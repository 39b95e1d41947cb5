import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Balimor

// One side of a request (origin or destination): country and district, town and address, contact name
// and phone, and the side's date. Pairs stand side by side from 350 px of panel width.
Card {
    id: panel
    required property PartnerRequestForm form
    required property int side
    readonly property bool origin: side === PartnerRequestForm.Origin
    readonly property string prefix: origin ? "origin" : "destination"
    readonly property var place: origin ? form.origin : form.destination
    readonly property bool pairs: availableWidth >= 350
    readonly property var texts: form.texts

    objectName: "request-" + prefix + "-panel"

    ColumnLayout {
        width: panel.availableWidth
        spacing: 16

        Label {
            objectName: "request-" + panel.prefix + "-title"
            visible: !panel.form.readOnly
            text: panel.texts[panel.prefix] || ""
            color: Theme.primary
            font.pixelSize: 18
            font.weight: Font.Medium
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        CountryLabel {
            objectName: "request-" + panel.prefix + "-country-title"
            visible: panel.form.readOnly
            code: panel.place.countryCode
            text: panel.texts[panel.prefix] || ""
            font.pixelSize: 18
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
        }

        GridLayout {
            columns: panel.pairs ? 2 : 1
            columnSpacing: 12
            rowSpacing: 16
            Layout.fillWidth: true

            RequestChoice {
                key: panel.prefix + "Country"
                label: panel.texts.country || ""
                model: panel.form.countryLabels
                currentIndex: panel.place.countryIndex
                error: panel.form.errors[key] || ""
                locked: panel.form.locked
                onChosen: index => panel.form.chooseCountry(panel.side, index)
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
            }
            RequestChoice {
                key: panel.prefix + "State"
                label: panel.texts.state || ""
                model: panel.place.stateLabels
                currentIndex: panel.place.stateIndex
                error: panel.form.errors[key] || ""
                locked: panel.form.locked
                onChosen: index => panel.form.chooseState(panel.side, index)
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
            }
            RequestChoice {
                key: panel.prefix + "City"
                label: panel.texts.city || ""
                model: panel.place.cityLabels
                currentIndex: panel.place.cityIndex
                error: panel.form.errors[key] || ""
                locked: panel.form.locked
                onChosen: index => panel.form.chooseCity(panel.side, index)
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
            }
            RequestTextField {
                form: panel.form
                key: panel.prefix + "Address"
                label: panel.texts.address || ""
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
            }
        }
        RequestTextField {
            form: panel.form
            key: panel.prefix + "Name"
            label: panel.texts.name || ""
            Layout.fillWidth: true
        }
        RequestTextField {
            form: panel.form
            key: panel.prefix + "Phone"
            label: panel.texts.phone || ""
            Layout.fillWidth: true
        }
        AppButton {
            objectName: panel.origin ? "request-loading-date" : "request-delivery-date"
            outlined: true
            iconName: "calendar_today"
            enabled: !panel.form.locked
            text: (panel.origin ? panel.texts.date : panel.texts.arrival) + ": "
                  + (panel.origin ? panel.form.loadingDate : panel.form.deliveryDate)
            Accessible.name: text
            Layout.fillWidth: true
            onClicked: panel.form.selectDate(panel.origin)
        }
    }
}
