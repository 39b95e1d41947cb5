#!/usr/bin/env python3
"""Asks the local service (calvora-sim) for a reply of every kind and writes each into a folder, as seeds
for the fuzz targets. Usage: seed_replies.py BASE_URL OUT_DIR (BASE_URL without /service.asmx)."""

import os
import re
import sys
import time
import urllib.request
from xml.sax.saxutils import escape

NAMESPACE = os.environ.get("BALIMOR_SERVICE_NAMESPACE") or "http://services.calvora.example/"
NIL = "00000000-0000-0000-0000-000000000000"


def envelope(operation, session, action, params, prefix, com_id, feed_inside):
    parts = "".join(f"<{k}>{escape(v)}</{k}>" for k, v in params)
    tail = f"\n</xml></job></{operation}>" if feed_inside else f"</xml></job>\n</{operation}>"
    return (f'<?xml version="1.0" encoding="utf-8"?>\n'
            f'<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">\n'
            f'<soap:Body><{operation} xmlns="{NAMESPACE}">\n<Session>{escape(session)}</Session>'
            f'<job><xml xmlns="" ComId="{com_id}-{int(time.time() * 1e6)}">\n'
            f'<Action>{prefix}{escape(action)}</Action>{parts}{tail}</soap:Body></soap:Envelope>')


def post(url, operation, body):
    request = urllib.request.Request(url, data=body.encode("utf-8"), method="POST", headers={
        "SOAPAction": NAMESPACE + operation, "Content-Type": "text/xml; charset=utf-8"})
    try:
        with urllib.request.urlopen(request, timeout=30) as reply:
            return reply.read()
    except urllib.error.HTTPError as error:
        return error.read()


def main():
    base, out = sys.argv[1], sys.argv[2]
    url = base + "/service.asmx"
    os.makedirs(out, exist_ok=True)
    count = 0

    def keep(name, reply):
        nonlocal count
        with open(os.path.join(out, f"sim-{name}.xml"), "wb") as f:
            f.write(reply)
        count += 1
        return reply

    login = keep("login", post(url, "Mob", envelope("Mob", NIL, "Entity.User.Login", [
        ("Services", "calvora.partners"), ("Email", "ana.ribeiro@transribeiro.example"),
        ("Password", "Ribeiro#2024"), ("CelularId", "Mobile")], "", "balimor", False)))
    keep("login-refused", post(url, "Mob", envelope("Mob", NIL, "Entity.User.Login", [
        ("Services", "calvora.partners"), ("Email", "nobody@example.invalid"), ("Password", "x"),
        ("CelularId", "Mobile")], "", "balimor", False)))
    match = re.search(rb"<Session>([^<]+)</Session>", login)
    if not match:
        sys.exit("seed_replies: the local service did not sign in")
    session = match.group(1).decode()

    today = time.strftime("%Y-%m-%d")
    year_ago = time.strftime("%Y-%m-%d", time.localtime(time.time() - 365 * 86400))
    year_on = time.strftime("%Y-%m-%d", time.localtime(time.time() + 365 * 86400))
    partner = [
        ("check", "Check", []),
        ("requests", "Requests", []),
        ("agenda", "Agenda", [("Data_Inicio", year_ago), ("Data_Fim", year_on), ("Vista", "agendados")]),
        ("agenda-requests", "Agenda", [("Data_Inicio", year_ago), ("Data_Fim", year_on), ("Vista", "pedidos")]),
        ("history", "History", [("Data_Inicio", year_ago), ("Data_Fim", today), ("Tipo_Entidade", "C")]),
        ("history-f", "History", [("Data_Inicio", year_ago), ("Data_Fim", today), ("Tipo_Entidade", "F")]),
        ("combos-country", "Combos", [("Tipo", "pais")]),
        ("combos-cargo", "Combos", [("Tipo", "carga")]),
        ("combos-state", "Combos", [("Tipo", "estado"), ("Pais", "PT")]),
        ("finance-statement", "Finance.Statement",
         [("Data_Inicio", year_ago), ("Data_Fim", today), ("Morada", "1")]),
        ("finance-debt", "Finance.Debt", [("Data_Inicio", year_ago), ("Data_Fim", today), ("Morada", "1")]),
        ("cancel-missing", "Cancel", [("Pedido", "999999")]),
    ]
    for name, action, params in partner:
        reply = keep(name, post(url, "SX", envelope("SX", session, action, [("Language", "PT")] + params,
                                                    "Trans.Partner.", "partner", True)))
        if name == "history":
            agenda = re.search(rb"<Agenda>([^<]+)</Agenda>", reply)
            if agenda:
                a = agenda.group(1).decode()
                for extra, act in (("documents", "Documents"), ("invoice", "Invoice")):
                    keep(extra, post(url, "SX", envelope("SX", session, act, [
                        ("Language", "PT"), ("Agenda", a), ("Tipo_Entidade", "C")],
                        "Trans.Partner.", "partner", True)))
    profile = envelope("Mob", session, "Trans.Profile.Read", [], "", "profile", False)
    keep("profile", post(url, "Mob", profile))
    keep("bad-session", post(url, "SX", envelope("SX", NIL, "Requests", [("Language", "PT")],
                                                 "Trans.Partner.", "partner", True)))
    print(f"seed_replies: {count} replies")


if __name__ == "__main__":
    main()
