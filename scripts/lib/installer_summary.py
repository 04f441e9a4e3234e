#!/usr/bin/env python3
"""What scripts/build-installer prints about the installer it built: where it
is, its size, and what it carries (read from the manifest and the payload's
resource script the manifest compiler wrote).

  installer_summary.py <manifest.toml> <payload.rc> <installer.exe> <x86|x64>
"""
import os
import re
import subprocess
import sys
import tomllib

manifest_path, rc_path, installer, arch = sys.argv[1:5]
with open(manifest_path, "rb") as f:
    manifest = tomllib.load(f)
product = manifest.get("product", {})
names = manifest.get("names", {})
settings = manifest.get("settings", {})
payload = manifest.get("tables", {}).get("payload", [])

# One line per entry with content: <id> IKV "<stored copy>".
stored = []
with open(rc_path, encoding="utf-8") as f:
    for line in f:
        m = re.match(r'^\d+ IKV "(.*)"$', line.strip())
        if m:
            stored.append(m.group(1).replace('\\\\', '\\').replace('""', '"'))
stored_bytes = sum(os.path.getsize(p) for p in stored)
# The wizard's pictures: <id> PNG "<file>", the product's own copied to
# wizard_pictures/ beside the script.
with open(rc_path, encoding="utf-8") as f:
    pictures = [line for line in f if re.match(r'^\d+ PNG "', line)]
own_pictures = sum('/wizard_pictures/' in line for line in pictures)

here = os.path.dirname(os.path.abspath(__file__))
stub = subprocess.run([sys.executable, os.path.join(here, "..", "..", "tests", "pe", "pe_image.py"), "outside-rsrc",
                       installer], capture_output=True, text=True).stdout.strip()

print(f"installer: {installer}")
print(f"size:      {os.path.getsize(installer):,} bytes ({int(stub):,} outside its resources), "
      f"{'32' if arch == 'x86' else '64'}-bit")
print(f"product:   {product.get('product_display_name', '?')}, program {names.get('program', '?')}, "
      f"default folder {product.get('install_dir', '?')}")
print(f"carries:   {len(payload)} payload entries ({len(stored)} with content, {len(payload) - len(stored)} "
      f"installed empty), {stored_bytes:,} bytes stored ({settings.get('payload_compression', 'none')}); "
      f"the uninstaller and the reporting tool")
print(f"wizard:    {len(pictures)} pictures, {own_pictures} of them the product's own")
