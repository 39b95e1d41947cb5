#pragma once

#include "calvora_simulator.h"
#include "core/text_map.h"

#include <QObject>

// The local service driven by the client's own classes, over HTTP on loopback.
class ClientTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void partnerSignIn_data();
    void partnerSignIn();
    void testSession();
    void unknownSessionIsDenied();
    void agendaViews();
    void historyDocumentsAndInvoice();
    void requestLifecycle();
    void saveRefusals_data();
    void saveRefusals();
    void combos();
    void financeOfAPartner();
    void financeOfACustomer();
    void profileProposalTurnsPending();
    void profileRefusals_data();
    void profileRefusals();
    void storedAddressFieldIsRead();
    void scriptedFaults();
    void slowReplyTimesOut();
    void brokenReplies();
    void storedWorldFollowsTheCalendar();

private:
    SessionMap partner(const QString &language = QStringLiteral("PT"));
    SessionMap customer();
    CalvoraSimulator m_sim;
};
