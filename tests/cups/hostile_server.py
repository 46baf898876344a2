#!/usr/bin/env python3
"""Print servers that misbehave, for the printer script, on the loopback
interface. Prints its port on the first line, then serves until it is ended.

  hostile_server.py trickle          answers every connection with one byte
                                     every two seconds, whatever it is sent
  hostile_server.py proxy PORT N     passes the first N requests of each
                                     connection to the print server at
                                     127.0.0.1:PORT and their answers back,
                                     then falls silent: it reads what comes
                                     and answers nothing more
"""
import re
import socket
import sys
import threading
import time

# Where a request starts in what a client sends.
REQUEST_START = re.compile(rb"(?:POST|GET|PUT|HEAD|OPTIONS) /[^ \r\n]* HTTP/1\.[01]\r\n")


def trickle(client):
    answer = b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 100000\r\n\r\n"
    client.setblocking(False)
    try:
        for i in range(1 << 20):
            try:
                while client.recv(65536):
                    pass
            except BlockingIOError:
                pass
            client.send(answer[i % len(answer):][:1])
            time.sleep(2)
    except OSError:
        pass
    finally:
        client.close()


def proxy(client, port, allowed):
    upstream = socket.create_connection(("127.0.0.1", port))
    state = {"requests": 0, "silent": False}
    lock = threading.Lock()

    def answers():
        try:
            while True:
                data = upstream.recv(65536)
                if not data:
                    break
                with lock:
                    if state["silent"]:
                        break
                    client.sendall(data)
        except OSError:
            pass

    threading.Thread(target=answers, daemon=True).start()
    pending = b""  # the end of what came, where a request's start may be cut in two
    try:
        while True:
            data = client.recv(65536)
            if not data:
                break
            with lock:
                if state["silent"]:
                    continue
                seen = pending + data
                cut = None
                for m in REQUEST_START.finditer(seen):
                    if m.end() <= len(pending):
                        continue  # counted with the previous data
                    state["requests"] += 1
                    if state["requests"] > allowed:
                        cut = max(0, m.start() - len(pending))
                        break
                if cut is not None:
                    upstream.sendall(data[:cut])
                    state["silent"] = True
                    upstream.close()
                    continue
                upstream.sendall(data)
                pending = seen[-200:]
    except OSError:
        pass
    finally:
        client.close()
        upstream.close()


def main():
    mode = sys.argv[1]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    print(listener.getsockname()[1], flush=True)
    while True:
        client, _ = listener.accept()
        if mode == "trickle":
            args = (client,)
            serve = trickle
        else:
            args = (client, int(sys.argv[2]), int(sys.argv[3]))
            serve = proxy
        threading.Thread(target=serve, args=args, daemon=True).start()


if __name__ == "__main__":
    main()
