#!/usr/bin/env python3
"""Writes the page's service worker for one build of the page.

    make_service_worker.py TEMPLATE PAGE_FOLDER FILE...

The worker (PAGE_FOLDER/sw.js) lists each FILE of the folder with its
SHA-256 digest (as a subresource integrity value), and names its cache
after a digest of them all: a change to any file makes a new worker, which
browsers take as a new build.
"""

import base64
import hashlib
import json
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: make_service_worker.py TEMPLATE PAGE_FOLDER FILE...")
    template, folder, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    files = {}
    whole = hashlib.sha256()
    for name in names:
        with open(f"{folder}/{name}", "rb") as f:
            digest = hashlib.sha256(f.read()).digest()
        files[name] = "sha256-" + base64.b64encode(digest).decode()
        whole.update(name.encode() + b"\0" + digest)
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@BUILD@", whole.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(files, indent=2))
    with open(f"{folder}/sw.js", "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
