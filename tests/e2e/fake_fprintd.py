'''A fake fprintd for Balimor's journeys (python-dbusmock template).

One default device with one enrolled finger. VerifyStart answers, a moment later, with the VerifyStatus
that SetVerifyResult chose ("verify-match", "verify-no-match", "verify-unknown-error", ...; the first is
the default) and done = true; "none" never answers, so the check runs until it is cancelled. Run on the session bus of a private test session:
    python3 -m dbusmock --template fake_fprintd.py
'''

import dbus

BUS_NAME = 'net.reactivated.Fprint'
MAIN_OBJ = '/net/reactivated/Fprint/Manager'
MAIN_IFACE = 'net.reactivated.Fprint.Manager'
SYSTEM_BUS = False

DEVICE_PATH = '/net/reactivated/Fprint/Device/0'
DEVICE_IFACE = 'net.reactivated.Fprint.Device'


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, [
        ('GetDefaultDevice', '', 'o', 'ret = dbus.ObjectPath("%s")' % DEVICE_PATH),
        ('GetDevices', '', 'ao', 'ret = [dbus.ObjectPath("%s")]' % DEVICE_PATH),
    ])
    mock.AddObject(DEVICE_PATH, DEVICE_IFACE, {
        'name': dbus.String('Fake fingerprint reader'),
        'scan-type': dbus.String('press'),
    }, [
        ('ListEnrolledFingers', 's', 'as', 'ret = ["right-index-finger"]'),
        ('Claim', 's', '', ''),
        ('Release', '', '', ''),
        ('VerifyStop', '', '', ''),
        ('SetVerifyResult', 's', '', 'self.verify_result = args[0]'),
        ('VerifyStart', 's', '',
         'from gi.repository import GLib\n'
         'result = getattr(self, "verify_result", "verify-match")\n'
         'if result != "none":\n'
         '    GLib.timeout_add(150, lambda obj=self, r=result: '
         'obj.EmitSignal("%s", "VerifyStatus", "sb", [r, True]) and False)' % DEVICE_IFACE),
    ])
