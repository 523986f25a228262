#!/usr/bin/env python3
"""Every relative link in the project's Markdown files leads somewhere: to a
file that exists and, with a #fragment, to a heading in it (by GitHub's rule
for heading anchors). Headings are renamed and files moved often; a link
that a reader follows into nothing is a fault of the docs.

usage: links_test.py SOURCE_DIR
"""
import os
import re
import sys

SKIPPED_FOLDERS = {".git", "__pycache__"}


def markdown_files(root):
    for folder, folders, files in os.walk(root):
        folders[:] = [f for f in folders if f not in SKIPPED_FOLDERS and not f.startswith("build")]
        for name in files:
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def without_code_blocks(text):
    return re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)


def anchors(path):
    """The anchors of a file's headings: lower case, punctuation dropped,
    spaces as hyphens, a repeated one numbered."""
    found, seen = set(), {}
    with open(path, encoding="utf-8") as file:
        text = without_code_blocks(file.read())
    for match in re.finditer(r"^#{1,6}\s+(.*?)\s*#*\s*$", text, flags=re.M):
        heading = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", match.group(1)).replace("`", "")
        anchor = re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        found.add(anchor if count == 0 else f"{anchor}-{count}")
    return found


def broken_links(root):
    for path in sorted(markdown_files(root)):
        with open(path, encoding="utf-8") as file:
            text = without_code_blocks(file.read())
        for match in re.finditer(r"\]\(([^)\s]+)\)", text):
            link = match.group(1)
            if re.match(r"^[a-z][a-z0-9+.-]*:", link):  # http:, mailto: ...: not ours to check
                continue
            target, _, fragment = link.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), target)) if target else path
            where = os.path.relpath(path, root)
            if not os.path.exists(resolved):
                yield f"{where}: {link}: no such file"
            elif fragment and resolved.endswith(".md") and fragment not in anchors(resolved):
                yield f"{where}: {link}: no such heading"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    broken = list(broken_links(root))
    for line in broken:
        print(line)
    print(f"{len(broken)} broken links")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
