#!/usr/bin/env python3
"""Lists every text the English translation leaves out, and fails if any.

- texts in the sources that translations/spirelle_en.ts does not hold yet
  (or holds but the sources no longer have): run tools/update_translations.sh;
- entries without a finished translation;
- translations whose places (%1, %2, ...) differ from their source's;
- translations that still hold Japanese, or an ampersand their source lacks
  (on a button or a menu it marks a shortcut key and vanishes);
- Japanese string literals in the code outside Tr()/TrText(), which no
  translation can reach.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TS = os.path.join(ROOT, 'translations', 'spirelle_en.ts')
JAPANESE = re.compile('[\u3000-\u9fff\uff00-\uffef]')
PLACE = re.compile(r'%(\d)')
# Names that are not texts to translate: the form font's face.
NOT_TEXTS = {'ＭＳ Ｐゴシック'}
FOLDERS = ['core', 'deep', 'base', 'video', 'exr', 'image', 'widgets', 'color', 'fractal', 'sequence',
           'playback', 'app', 'render']


def messages(path):
    out = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for m in context.iter('message'):
            t = m.find('translation')
            out[(name, m.findtext('source'))] = (t.text or '', t.get('type'))
    return out


def short(text):
    text = text.replace('\n', '\\n')
    return text if len(text) <= 100 else text[:100] + '…'


def code_without_comments(text):
    """The text with comments blanked out and string literals kept."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def untranslatable_literals(path):
    code = code_without_comments(open(path, encoding='utf-8').read())
    spans = []
    for m in re.finditer(r'\b(?:Tr|TrText)\(', code):
        depth, j = 0, m.end() - 1
        while j < len(code):
            ch = code[j]
            if ch in '"\'':
                k = j + 1
                while code[k] != ch:
                    k += 2 if code[k] == '\\' else 1
                j = k
            elif ch == '(':
                depth += 1
            elif ch == ')':
                depth -= 1
                if depth == 0:
                    break
            j += 1
        spans.append((m.start(), j))
    found = []
    for m in re.finditer(r'"(?:[^"\\\n]|\\.)*"', code):
        body = m.group(0)[1:-1]
        if not JAPANESE.search(body) or body in NOT_TEXTS:
            continue
        if not any(a <= m.start() < b for a, b in spans):
            found.append(body)
    return found


def main():
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, 'spirelle_en.ts')
        shutil.copy(TS, fresh)
        subprocess.run([os.path.join(ROOT, 'tools', 'update_translations.sh'), fresh], check=True,
                       stderr=subprocess.DEVNULL)
        now, kept = messages(fresh), messages(TS)
    for key in sorted(set(now) - set(kept)):
        problems.append('not in the translation file: [%s] %s' % (key[0], short(key[1])))
    for key in sorted(set(kept) - set(now)):
        problems.append('no longer in the sources: [%s] %s' % (key[0], short(key[1])))
    for (context, source), (translation, kind) in sorted(kept.items()):
        where = '[%s] %s' % (context, short(source))
        if kind == 'unfinished' or not translation:
            problems.append('untranslated: ' + where)
            continue
        if sorted(set(PLACE.findall(source))) != sorted(set(PLACE.findall(translation))):
            problems.append('places differ: %s -> %s' % (where, short(translation)))
        if translation.count('&') != source.count('&'):
            problems.append('a "&" the source lacks marks a shortcut key: %s -> %s' % (where, short(translation)))
        if JAPANESE.search(translation) and translation != source:
            problems.append('still Japanese: %s -> %s' % (where, short(translation)))
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for f in sorted(files):
                if f.endswith(('.cpp', '.h')):
                    path = os.path.join(base, f)
                    for literal in untranslatable_literals(path):
                        problems.append('outside Tr(): %s: "%s"' % (os.path.relpath(path, ROOT), short(literal)))
    for p in problems:
        print(p)
    if problems:
        print('%d texts left untranslated or out of step; tools/update_translations.sh brings the file up to date'
              % len(problems))
        return 1
    print('every text has its English translation (%d)' % len(kept))
    return 0


if __name__ == '__main__':
    sys.exit(main())
