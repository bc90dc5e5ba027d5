"""The release packages built by scripts/package, checked as a user gets them.

The installer runs under Wine's msiexec, in the Wine prefix named by
WINEPREFIX: tests/package/run makes a fresh one for every run, so that the
installs made here never reach the other tests' prefix.

    tests/package/run [--xml <file>]
"""

import argparse
import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

# The reader is imported from beside this file; no bytecode in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import pe_resources  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = Path(os.environ.get("ZENTALO_BUILD_DIR") or ROOT / "build")
PACKAGE_DIR = OUT / "package"
FIXTURE_DIR = Path(__file__).resolve().parent / "fixture"
RELEASE = re.search(r'#define ZENTALO_RELEASE "([^"]+)"', (ROOT / "common/release_version.h").read_text()).group(1)
MSI = PACKAGE_DIR / f"Zentalo-{RELEASE}.msi"
ZIP = PACKAGE_DIR / f"Zentalo-{RELEASE}.zip"
SYMBOLS_ZIP = PACKAGE_DIR / f"Zentalo-{RELEASE}-symbols.zip"

BINARIES = ["ZentaloPlugin.exe", "Zentalo.exe", "keyrelay.dll"]
PACKAGED = BINARIES + ["help.html", "Zentalo.ini"]
PROGRAMS = ["ZentaloPlugin.exe", "Zentalo.exe"]
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
# Zentalo's own telephone links: the handler keys the installer and the
# companion's /register write.
LINK_SCHEMES = ["tel", "callto"]
LINK_KEYS = [rf"HKCU\Software\Classes\{s}" for s in LINK_SCHEMES + ["Zentalo.PhoneLink"]] + [
    r"HKCU\Software\Zentalo\Capabilities"]
REGISTERED_APPLICATIONS_KEY = r"HKCU\Software\RegisteredApplications"
UNINSTALL_KEYS = [
    r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall",
    r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall",
    r"HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall",
]
WINDOWS_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "advapi32.dll",
                "msvcrt.dll", "ntdll.dll"}
OBJDUMP = "i686-w64-mingw32-objdump"
OBJCOPY = "i686-w64-mingw32-objcopy"
# One installer or registry command under Wine: a deadline, not a pause.
WINE_DEADLINE = 180


def run(args, check=True, cwd=None):
    result = subprocess.run([str(a) for a in args], capture_output=True, text=True,
                            errors="replace", timeout=WINE_DEADLINE, cwd=cwd)
    if check and result.returncode != 0:
        raise AssertionError(f"{args} exited {result.returncode}: {result.stdout}{result.stderr}")
    return result


def windows_path(path):
    return run(["winepath", "-w", path]).stdout.strip()


def unix_path(path):
    return Path(run(["winepath", "-u", path]).stdout.strip())


def msiexec(*args):
    return run(["wine", "msiexec", *args], check=False).returncode


def reg_values(key):
    """The values of a registry key ({name: data}), or None without the key."""
    result = run(["wine", "reg", "query", key], check=False)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        m = re.match(r"^    (.+?)    (REG_\w+)(?:    (.*))?$", line.rstrip("\r"))
        if m:
            values[m.group(1)] = (m.group(3) or "").strip()
    return values


def msi_table(msi, table):
    lines = run(["msiinfo", "export", msi, table]).stdout.splitlines()
    return [line.rstrip("\r").split("\t") for line in lines[3:]]


def msi_property(msi, name):
    return dict((row[0], row[1]) for row in msi_table(msi, "Property"))[name]


def section_names(path):
    out = run([OBJDUMP, "-h", path]).stdout
    return re.findall(r"^\s*\d+\s+(\S+)\s", out, re.M)


def later_release(release):
    major, minor = release.split(".")[:2]
    return f"{major}.{int(minor) + 1:0{len(minor)}d}"


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for f in (MSI, ZIP, SYMBOLS_ZIP):
            if not f.is_file():
                raise AssertionError(f"{f} is missing: run scripts/package first")
        if not os.environ.get("WINEPREFIX"):
            raise AssertionError("WINEPREFIX is not set: run tests/package/run")
        cls.tmp = Path(tempfile.mkdtemp(prefix="zentalo-package-"))
        # What the msi carries, as msiextract finds it, is what every other
        # check compares with.
        run(["msiextract", "-C", cls.tmp / "msi", MSI])
        cls.packaged = {p.name: p for p in (cls.tmp / "msi").rglob("*") if p.is_file()}
        local = run(["wine", "cmd", "/c", "echo", "%LOCALAPPDATA%"]).stdout.strip()
        roaming = run(["wine", "cmd", "/c", "echo", "%APPDATA%"]).stdout.strip()
        cls.install_dir = unix_path(local + r"\Programs\Zentalo")
        cls.menu_dir = unix_path(roaming + r"\Microsoft\Windows\Start Menu\Programs\Zentalo")
        cls.product_code = msi_property(MSI, "ProductCode")
        cls.product_codes = {cls.product_code}

    @classmethod
    def tearDownClass(cls):
        cls.remove_every_install()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    @classmethod
    def remove_every_install(cls):
        for code in cls.product_codes:
            if cls.uninstall_entry(code):
                msiexec("/x", code, "/qn")
        shutil.rmtree(cls.install_dir, ignore_errors=True)
        shutil.rmtree(cls.menu_dir, ignore_errors=True)
        run(["wine", "reg", "delete", r"HKCU\Software\Zentalo", "/f"], check=False)
        for key in LINK_KEYS:
            run(["wine", "reg", "delete", key, "/f"], check=False)

    @staticmethod
    def uninstall_entry(code):
        """(key, values) of the installed-programs entry of a product code."""
        for key in UNINSTALL_KEYS:
            values = reg_values(f"{key}\\{code}")
            if values is not None:
                return f"{key}\\{code}", values
        return None

    def setUp(self):
        self.remove_every_install()
        self.assertIsNone(self.uninstall_entry(self.product_code))

    def install(self, msi=MSI):
        self.assertEqual(msiexec("/i", windows_path(msi), "/qn"), 0, f"installing {msi.name}")

    def put_user_files(self):
        """The files the programs write beside themselves, and a changed
        settings file."""
        files = {
            "Contacts$555.dat": b"contacts of user 555\r\n",
            "ZentaloPlugin$555.ini": b"[ColumnsList]\r\nNumDef=3\r\n",
            "Contacts$555.dat.damaged": b"a contact file that could not be read\r\n",
            "Zentalo.ini": b"[AddressBook]\r\nCallerNamePort=40000\r\n",
        }
        for name, data in files.items():
            (self.install_dir / name).write_bytes(data)
        return files

    def assert_user_files_kept(self, files):
        for name, data in files.items():
            path = self.install_dir / name
            self.assertTrue(path.is_file(), f"{name} is gone")
            self.assertEqual(path.read_bytes(), data, f"{name} was changed")

    def assert_programs_installed(self):
        for name in BINARIES + ["help.html"]:
            self.assertEqual((self.install_dir / name).read_bytes(),
                             self.packaged[name].read_bytes(), name)

    def test_installs_for_the_user_with_shortcuts_logon_start_and_entry(self):
        self.install()
        self.assertEqual(sorted(p.name for p in self.install_dir.iterdir()), sorted(PACKAGED))
        self.assert_programs_installed()
        for name in BINARIES:
            debug = [s for s in section_names(self.install_dir / name) if s.startswith(".debug")]
            self.assertEqual(debug, [], f"{name} carries debug information")

        shortcuts = {p.name: p.read_bytes() for p in self.menu_dir.iterdir()}
        self.assertEqual(sorted(shortcuts), ["Zentalo Help.lnk", "Zentalo.lnk"])
        for link, target in (("Zentalo.lnk", "ZentaloPlugin.exe"), ("Zentalo Help.lnk", "help.html")):
            data = shortcuts[link]
            self.assertTrue(target.encode() in data or target.encode("utf-16-le") in data,
                            f"{link} does not lead to {target}")

        run_value = (reg_values(RUN_KEY) or {}).get("Zentalo")
        expected = '"' + windows_path(self.install_dir / "ZentaloPlugin.exe") + '"'
        self.assertEqual((run_value or "").lower(), expected.lower())

        entry = self.uninstall_entry(self.product_code)
        self.assertIsNotNone(entry, "no installed-programs entry")
        key, values = entry
        print(f"\ninstalled-programs entry: {key}", file=sys.stderr)
        self.assertEqual(values.get("DisplayName"), "Zentalo")
        self.assertEqual(values.get("DisplayVersion"), RELEASE)
        self.assertEqual(values.get("Publisher"), "Zentalo")

    def test_uninstall_removes_the_programs_and_keeps_the_users_files(self):
        self.install()
        files = self.put_user_files()
        self.assertEqual(msiexec("/x", windows_path(MSI), "/qn"), 0)
        self.assertEqual(sorted(p.name for p in self.install_dir.iterdir()), sorted(files))
        self.assert_user_files_kept(files)
        self.assertFalse(self.menu_dir.exists(), "the Start menu folder stays")
        self.assertNotIn("Zentalo", reg_values(RUN_KEY) or {})
        self.assertIsNone(self.uninstall_entry(self.product_code))

    @classmethod
    def runnable_msi(cls):
        """The release package with the x86_64 programs in place of the i686
        ones: the same tables and custom actions, with a companion that this
        machine's Wine (64-bit only) can run for /register and /unregister."""
        msi = cls.tmp / "runnable" / MSI.name
        if not msi.is_file():
            stage = cls.tmp / "runnable" / "stage"
            shutil.copytree(PACKAGE_DIR / "stage" / "Zentalo", stage)
            for name in BINARIES:
                shutil.copyfile(OUT / "win64" / "bin" / name, stage / name)
            run([ROOT / "installer/make-msi", stage, RELEASE, msi])
        return msi

    def link_command(self, scheme):
        return (reg_values(rf"HKCU\Software\Classes\{scheme}\shell\open\command") or {}).get("(Default)", "")

    def test_phone_link_keys_are_there_after_install_and_gone_after_uninstall(self):
        self.install(self.runnable_msi())
        companion = windows_path(self.install_dir / "ZentaloPlugin.exe").lower()
        for key in LINK_KEYS[:3]:
            self.assertIsNotNone(reg_values(key), key)
            command = (reg_values(key + r"\shell\open\command") or {}).get("(Default)", "")
            self.assertEqual(command.lower(), f'"{companion}" /dial "%1"', key)
        for scheme in LINK_SCHEMES:
            self.assertIn("URL Protocol", reg_values(rf"HKCU\Software\Classes\{scheme}"), scheme)
        associations = reg_values(LINK_KEYS[3] + r"\URLAssociations") or {}
        self.assertEqual(associations, {s: "Zentalo.PhoneLink" for s in LINK_SCHEMES})
        self.assertEqual((reg_values(REGISTERED_APPLICATIONS_KEY) or {}).get("Zentalo"),
                         r"Software\Zentalo\Capabilities")

        self.assertEqual(msiexec("/x", windows_path(self.runnable_msi()), "/qn"), 0)
        for key in LINK_KEYS:
            self.assertIsNone(reg_values(key), f"{key} stays")
        self.assertNotIn("Zentalo", reg_values(REGISTERED_APPLICATIONS_KEY) or {})

    def test_install_and_uninstall_leave_another_programs_link_handler(self):
        other = r'"C:\Other\phone.exe" "%1"'
        run(["wine", "reg", "add", r"HKCU\Software\Classes\tel\shell\open\command", "/ve", "/d", other, "/f"])
        self.install(self.runnable_msi())
        self.assertEqual(self.link_command("tel"), other)
        self.assertIn("zentaloplugin.exe", self.link_command("callto").lower())
        # Default apps still offers Zentalo for both: the user chooses.
        associations = reg_values(LINK_KEYS[3] + r"\URLAssociations") or {}
        self.assertEqual(associations, {s: "Zentalo.PhoneLink" for s in LINK_SCHEMES})

        self.assertEqual(msiexec("/x", windows_path(self.runnable_msi()), "/qn"), 0)
        self.assertEqual(self.link_command("tel"), other)
        self.assertIsNone(reg_values(r"HKCU\Software\Classes\callto"))
        self.assertIsNone(reg_values(r"HKCU\Software\Classes\Zentalo.PhoneLink"))

    def test_install_over_itself_keeps_the_users_files(self):
        self.install()
        files = self.put_user_files()
        self.install()
        self.assert_programs_installed()
        self.assert_user_files_kept(files)

    def test_later_release_replaces_an_earlier_one_and_keeps_the_users_files(self):
        later = later_release(RELEASE)
        later_msi = self.tmp / f"Zentalo-{later}.msi"
        run([ROOT / "installer/make-msi", self.packaged["Zentalo.exe"].parent, later, later_msi])
        later_code = msi_property(later_msi, "ProductCode")
        self.assertNotEqual(later_code, self.product_code)
        self.product_codes.add(later_code)

        self.install()
        files = self.put_user_files()
        self.install(later_msi)
        self.assertIsNone(self.uninstall_entry(self.product_code), "the earlier release stays listed")
        entry = self.uninstall_entry(later_code)
        self.assertIsNotNone(entry, "the later release is not listed")
        self.assertEqual(entry[1].get("DisplayVersion"), later)
        self.assert_programs_installed()
        self.assert_user_files_kept(files)

        # The earlier release refuses to replace the later one.
        self.assertNotEqual(msiexec("/i", windows_path(MSI), "/qn"), 0)
        self.assertIsNotNone(self.uninstall_entry(later_code))
        self.assertIsNone(self.uninstall_entry(self.product_code))

    def test_package_installs_per_user_without_an_administrator(self):
        properties = dict((row[0], row[1]) for row in msi_table(MSI, "Property"))
        self.assertNotIn("ALLUSERS", properties)
        # Word count bit 8: no elevated privileges needed.
        word_count = int(re.search(r"^Source: (\d+)", run(["msiinfo", "suminfo", MSI]).stdout, re.M).group(1))
        self.assertTrue(word_count & 8, f"word count {word_count}")
        roots = {row[1] for row in msi_table(MSI, "Registry")}
        self.assertEqual(roots, {"1"}, "registry values outside HKEY_CURRENT_USER")

    def test_portable_zip_holds_the_packaged_files(self):
        with zipfile.ZipFile(ZIP) as z:
            names = {n for n in z.namelist() if not n.endswith("/")}
            self.assertEqual(names, {f"Zentalo/{n}" for n in PACKAGED})
            for name in PACKAGED:
                self.assertEqual(z.read(f"Zentalo/{name}"), self.packaged[name].read_bytes(), name)

    def test_symbols_belong_to_the_packaged_binaries(self):
        with zipfile.ZipFile(SYMBOLS_ZIP) as z:
            self.assertEqual(sorted(z.namelist()), sorted(f"{b}.debug" for b in BINARIES))
            z.extractall(self.tmp / "symbols")
        for name in BINARIES:
            debug = self.tmp / "symbols" / f"{name}.debug"
            self.assertIn(".debug_info", section_names(debug), name)
            has_link = ".gnu_debuglink" in section_names(self.packaged[name])
            self.assertEqual(has_link, name in PROGRAMS, f"{name}: debug link")
            if not has_link:
                continue
            link = self.tmp / f"{name}.debuglink"
            run([OBJCOPY, "--dump-section", f".gnu_debuglink={link}", self.packaged[name], self.tmp / "scratch"])
            data = link.read_bytes()
            # The link: the file name, NUL-padded to four bytes, then the
            # CRC-32 of the debug file.
            file_name = data[:data.index(b"\0")].decode()
            self.assertEqual(file_name, f"{name}.debug")
            self.assertEqual(int.from_bytes(data[-4:], "little"), zlib.crc32(debug.read_bytes()),
                             f"{debug.name} is not the one {name} was stripped of")

    def test_keyrelay_exports_its_two_functions_and_imports_only_windows(self):
        out = run([OBJDUMP, "-p", self.packaged["keyrelay.dll"]]).stdout
        names_table = out.split("[Ordinal/Name Pointer] Table", 1)[1].split("\n\n", 1)[0]
        self.assertEqual(sorted(re.findall(r"\]\s+(\S+)", names_table)), ["clearMyHook", "setMyHook"])
        imports = {dll.lower() for dll in re.findall(r"DLL Name: (\S+)", out)}
        self.assertTrue(imports, "no imports found")
        self.assertLessEqual(imports, WINDOWS_DLLS)

    def test_default_settings_are_the_programs_defaults(self):
        header = (ROOT / "common/program_settings_keys.h").read_text()
        constants = dict(re.findall(r'inline constexpr (?:char|int) (k\w+)(?:\[\])? = "?([^";]*)"?;', header))
        expected = {
            (constants["kCompanionSection"], constants["kUpdateServerKey"]): constants["kDefaultUpdateServer"],
            (constants["kCompanionSection"], constants["kCallerNameBalloonKey"]): constants["kDefaultCallerNameBalloon"],
            (constants["kAddressBookSection"], constants["kCallerNamePortKey"]): constants["kDefaultCallerNamePort"],
            (constants["kPhoneSection"], constants["kHomeCountryKey"]): constants["kDefaultHomeCountry"],
        }
        self.assertEqual(self.packaged["Zentalo.ini"].name, constants["kFileName"])
        data = self.packaged["Zentalo.ini"].read_bytes()
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "lines must end in CR LF")
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read_string(data.decode("ascii"))
        found = {(s, k): v for s in ini.sections() for k, v in ini.items(s)}
        self.assertEqual(found, expected)

    def test_resource_reader_finds_a_manifest_among_other_resources(self):
        manifest = (FIXTURE_DIR / "sample.manifest").read_text()
        for arch in ("i686", "x86_64"):
            with self.subTest(arch=arch):
                exe = self.tmp / f"sample-{arch}.exe"
                res = self.tmp / f"sample-{arch}.o"
                run([f"{arch}-w64-mingw32-windres", "-I", FIXTURE_DIR, FIXTURE_DIR / "sample.rc",
                     "-O", "coff", "-o", res])
                run([f"{arch}-w64-mingw32-gcc", "-o", exe, FIXTURE_DIR / "sample.c", res])
                data = exe.read_bytes()
                resources = pe_resources.read_resources(data)
                self.assertEqual(sorted((t, n) for t, n, _ in resources),
                                 [(6, 1), (10, "GREETING"), (24, 1)])
                self.assertEqual(resources[next(k for k in resources if k[1] == "GREETING")], b"hello")
                self.assertEqual(pe_resources.manifest_text(data), manifest)
                stripped = self.tmp / f"plain-{arch}.exe"
                run([f"{arch}-w64-mingw32-gcc", "-o", stripped, FIXTURE_DIR / "sample.c"])
                self.assertIsNone(pe_resources.manifest_text(stripped.read_bytes()))

    def test_programs_carry_the_release_in_their_version_resource(self):
        major, minor = (int(part) for part in RELEASE.split("."))
        for name in PROGRAMS:
            with self.subTest(program=name):
                self.assertEqual(pe_resources.file_version(self.packaged[name].read_bytes()), (major, minor, 0, 0))

    def test_programs_carry_their_manifest_and_keyrelay_none(self):
        texts = {}
        for name in BINARIES:
            texts[name] = pe_resources.manifest_text(self.packaged[name].read_bytes())
            print(f"\nmanifest of {name}: {texts[name] or 'none'}", file=sys.stderr)
        self.assertEqual(pe_resources.manifests(self.packaged["keyrelay.dll"].read_bytes()), {})
        for name in PROGRAMS:
            with self.subTest(program=name):
                self.assertIsNotNone(texts[name], f"{name} has no manifest")
                root = ElementTree.fromstring(texts[name].encode())
                local = {e: e.tag.rsplit("}", 1)[-1] for e in root.iter()}
                identities = [(e.get("name"), e.get("version")) for e in root.iter()
                              if local[e] == "assemblyIdentity"]
                self.assertIn(("Microsoft.Windows.Common-Controls", "6.0.0.0"), identities)
                # The program's own identity, first, names the release too.
                major, minor = (int(part) for part in RELEASE.split("."))
                self.assertEqual(identities[0][1], f"{major}.{minor}.0.0")
                self.assertIn("dpiAware", local.values())


class XmlResult(unittest.TextTestResult):
    """Also records every test in the GoogleTest XML form scripts/test counts."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.cases = []

    def _record(self, test, failure=None, skipped=None):
        self.cases.append((test.id().rsplit(".", 1)[-1], failure, skipped))

    def addSuccess(self, test):
        super().addSuccess(test)
        self._record(test)

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._record(test, failure=self._exc_info_to_string(err, test))

    def addError(self, test, err):
        super().addError(test, err)
        self._record(test, failure=self._exc_info_to_string(err, test))

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self._record(test, skipped=reason)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self._record(test, failure=self._exc_info_to_string(err, subtest))

    def write_xml(self, path):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<testsuites name="package">',
                 '<testsuite name="Package">']
        failed = {name for name, failure, _ in self.cases if failure}
        seen = set()
        for name, failure, skipped in self.cases:
            if name in seen or (name in failed and not failure):
                continue
            seen.add(name)
            head = f'<testcase name={quoteattr(name)} classname="Package"'
            if failure:
                lines += [head + ">", f"<failure message={quoteattr(failure.splitlines()[-1])}>"
                          f"{escape(failure)}</failure>", "</testcase>"]
            elif skipped:
                lines += [head + ">", f"<skipped message={quoteattr(skipped)}/>", "</testcase>"]
            else:
                lines.append(head + "/>")
        lines += ["</testsuite>", "</testsuites>"]
        Path(path).write_text("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--xml", help="also write the results as GoogleTest XML")
    parser.add_argument("tests", nargs="*", help="test names (default: all)")
    options = parser.parse_args()
    loader = unittest.defaultTestLoader
    if options.tests:
        suite = loader.loadTestsFromNames([f"PackageTest.{t}" for t in options.tests], sys.modules[__name__])
    else:
        suite = loader.loadTestsFromTestCase(PackageTest)
    result = unittest.TextTestRunner(resultclass=XmlResult, verbosity=2).run(suite)
    if options.xml:
        result.write_xml(options.xml)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
