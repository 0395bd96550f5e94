#!/usr/bin/env python3
"""zantera-lsp spoken to as an editor speaks to it: framed JSON-RPC on its
standard input and output. Diagnostics from the linter's rules (columns in
UTF-16, characters code page 932 cannot hold), definition, references,
completion, hover, symbols and code actions, and the protocol errors for
malformed JSON, unknown methods, requests before initialize and a message
too large to take.

    lsp_protocol.py ZANTERA_LSP
"""
import json
import os
import subprocess
import sys
import tempfile

LSP = sys.argv[1]
FAILURES = []


def expect(what, got, want):
    if got != want:
        FAILURES.append(f"{what}:\n    got  {json.dumps(got, ensure_ascii=False)}\n    want {json.dumps(want, ensure_ascii=False)}")


class Client:
    def __init__(self, folder):
        self.proc = subprocess.Popen([LSP], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 1
        self.notifications = []

    def send_raw(self, body):
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def send(self, message):
        self.send_raw(json.dumps(message, ensure_ascii=False).encode())

    def read(self):
        length = None
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise EOFError("the server closed its output")
            line = line.strip()
            if not line:
                break
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        return json.loads(self.proc.stdout.read(length))

    def request(self, method, params):
        rid = self.next_id
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": rid, "method": method, "params": params})
        return self.answer(rid)

    def answer(self, rid):
        while True:
            message = self.read()
            if "method" in message:
                self.notifications.append(message)
                continue
            if message.get("id") == rid:
                return message

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def diagnostics(self, uri):
        """The next diagnostics published for uri."""
        while True:
            for i, n in enumerate(self.notifications):
                if n["method"] == "textDocument/publishDiagnostics" and n["params"]["uri"] == uri:
                    del self.notifications[i]
                    return n["params"]["diagnostics"]
            self.notifications.append(self.read())


STORY = [
    "@REM a story",            # 0
    "@STE",                    # 1
    "@JMP strat",              # 2 no such label
    "@TAG start",              # 3
    "@CMD 日本語",             # 4
    "行く,sbu",                # 5 the name at UTF-16 column 3
    "@END",                    # 6
    "@SAV Sinario01.txt",      # 7
    "@NXT gone.txt",           # 8 a file that is not there
    "@SUB sub",                # 9
    "@JMP start",              # 10
    "@TXT 0",                  # 11 a message of one line
    "やあ",                    # 12
    "@END",                    # 13
    "@JMP start",              # 14
]


def main():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "Sinario00.txt")
        with open(path, "wb") as f:
            f.write("".join(l + "\r\n" for l in STORY).encode("cp932"))
        with open(os.path.join(folder, "Sinario01.txt"), "wb") as f:
            f.write(b"@REM two\r\n@TAG fin\r\n@JMP fin\r\n")
        uri = "file://" + path
        c = Client(folder)

        early = c.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 0, "character": 0}})
        expect("a request before initialize", early["error"]["code"], -32002)
        init = c.request("initialize", {"processId": None, "rootUri": "file://" + folder, "capabilities": {}})
        expect("position encoding", init["result"]["capabilities"]["positionEncoding"], "utf-16")
        c.notify("initialized", {})

        text = "\n".join(STORY) + "\n"
        c.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "zantera", "version": 1,
                                                           "text": text}})
        found = c.diagnostics(uri)
        expect("diagnostics on open", [(d["range"]["start"], d["code"], d["severity"]) for d in found], [
            ({"line": 2, "character": 5}, "undefined-label", 1),
            ({"line": 5, "character": 3}, "undefined-label", 1),
            ({"line": 8, "character": 5}, "file-missing", 1),
        ])
        fix = found[0]
        expect("a did-you-mean fix travels with the diagnostic", fix["data"],
               {"range": {"start": {"line": 2, "character": 5}, "end": {"line": 2, "character": 10}},
                "newText": "start"})
        actions = c.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": fix["range"],
                                                        "context": {"diagnostics": [fix]}})["result"]
        expect("code action", (actions[0]["title"], actions[0]["edit"]["changes"][uri][0]["newText"]),
               ("Write 'start'", "start"))

        # A character code page 932 cannot hold, after one that takes two UTF-16 units.
        edited = STORY[:]
        edited[2] = "@JMP start"
        edited[5] = "行く,sub"
        edited[8] = "@NXT Sinario01.txt"
        edited.insert(1, "@REM 😀€")
        c.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2},
                                            "contentChanges": [{"text": "\n".join(edited) + "\n"}]})
        found = c.diagnostics(uri)
        expect("unrepresentable characters", [(d["range"], d["code"]) for d in found if d["code"] == "cp932-unrepresentable"],
               [({"start": {"line": 1, "character": 5}, "end": {"line": 1, "character": 7}}, "cp932-unrepresentable"),
                ({"start": {"line": 1, "character": 7}, "end": {"line": 1, "character": 8}}, "cp932-unrepresentable")])
        c.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 3},
                                            "contentChanges": [{"text": text}]})
        c.diagnostics(uri)

        definition = c.request("textDocument/definition", {"textDocument": {"uri": uri},
                                                           "position": {"line": 10, "character": 7}})["result"]
        expect("definition of a label", definition, {"uri": uri, "range": {"start": {"line": 3, "character": 0},
                                                                           "end": {"line": 3, "character": 10}}})
        definition = c.request("textDocument/definition", {"textDocument": {"uri": uri},
                                                           "position": {"line": 7, "character": 7}})["result"]
        expect("definition of a file", definition["uri"], "file://" + os.path.join(folder, "Sinario01.txt"))
        gone = c.request("textDocument/definition", {"textDocument": {"uri": uri},
                                                     "position": {"line": 8, "character": 7}})
        expect("definition of a file that is not there", gone.get("result", "missing"), None)
        refs = c.request("textDocument/references", {"textDocument": {"uri": uri}, "position": {"line": 3, "character": 6},
                                                     "context": {"includeDeclaration": True}})["result"]
        expect("references", sorted(r["range"]["start"]["line"] for r in refs), [3, 10, 14])

        items = c.request("textDocument/completion", {"textDocument": {"uri": uri},
                                                      "position": {"line": 1, "character": 1}})["result"]
        expect("the commands", len(items), 36)
        items = c.request("textDocument/completion", {"textDocument": {"uri": uri},
                                                      "position": {"line": 10, "character": 5}})["result"]
        expect("@TAG labels after @JMP", [i["label"] for i in items], ["start"])
        items = c.request("textDocument/completion", {"textDocument": {"uri": uri},
                                                      "position": {"line": 7, "character": 5}})["result"]
        expect("scenario files after @SAV", sorted(i["label"] for i in items), ["Sinario00.txt", "Sinario01.txt"])
        hover = c.request("textDocument/hover", {"textDocument": {"uri": uri},
                                                 "position": {"line": 7, "character": 1}})["result"]
        if "no flags and no items" not in hover["contents"]["value"]:
            FAILURES.append(f"hover on @SAV: {hover}")
        hover = c.request("textDocument/hover", {"textDocument": {"uri": uri},
                                                 "position": {"line": 11, "character": 1}})["result"]
        if "In the message area: 2 lines (the first is the empty line before every message), 2 shown whole." \
                not in hover["contents"]["value"]:
            FAILURES.append(f"hover on @TXT: {hover}")
        symbols = c.request("textDocument/documentSymbol", {"textDocument": {"uri": uri}})["result"]
        expect("document symbols", [(s["name"], s["detail"]) for s in symbols], [("start", "@TAG"), ("sub", "@SUB")])
        symbols = c.request("workspace/symbol", {"query": "fin"})["result"]
        expect("workspace symbols", [(s["name"], s["containerName"]) for s in symbols], [("fin", "Sinario01.txt")])

        unknown = c.request("textDocument/rename", {"textDocument": {"uri": uri}})
        expect("an unknown method", unknown["error"]["code"], -32601)
        bad = c.request("textDocument/definition", {"textDocument": {"uri": uri}})
        expect("missing parameters", bad["error"]["code"], -32602)
        c.send_raw(b"{ this is not json")
        expect("malformed JSON", c.answer(None)["error"]["code"], -32700)
        # A message over the server's limit is read and dropped, and answered.
        size = 401 << 20
        c.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % size)
        chunk = b" " * (1 << 20)
        for _ in range(size >> 20):
            c.proc.stdin.write(chunk)
        c.proc.stdin.flush()
        expect("a message too large", c.answer(None)["error"]["code"], -32803)
        still = c.request("textDocument/documentSymbol", {"textDocument": {"uri": uri}})
        expect("the server goes on after them", len(still["result"]), 2)

        expect("shutdown", c.request("shutdown", None).get("result", "missing"), None)
        c.notify("exit", None)
        expect("exit status after shutdown", c.proc.wait(timeout=30), 0)

    for failure in FAILURES:
        print("FAIL: " + failure)
    print("all language server checks passed" if not FAILURES else f"{len(FAILURES)} checks failed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
