#!/usr/bin/python3
"""Plays a controller's live channel for the tests: a WebSocket server (python3-websockets).

Listens on 127.0.0.1 on a free port and prints the port on the first line of its output. It
accepts the "vsws" subprotocol at "/vsws/studio" and answers 404 elsewhere. Every message it
receives is echoed with its type, except text commands:
  cmd:binary N            a binary message of N bytes (byte i is i % 251)
  cmd:fragments A|B|C     one text message sent in the fragments A, B and C
  cmd:binfragments N K    one binary message of N bytes sent in K fragments
  cmd:ping DATA           a ping carrying DATA; once its pong is back, the text "pong DATA"
  cmd:close CODE          the closing handshake with that status code
  cmd:drop                drops the TCP connection without closing handshake
It ends when its standard input closes.
"""
import asyncio
import http
import sys

import websockets


def pattern(size):
    return bytes(i % 251 for i in range(size))


async def process_request(path, headers):
    if path != "/vsws/studio":
        return http.HTTPStatus.NOT_FOUND, [], b"not here\n"
    return None


async def command(ws, text):
    name, _, argument = text[4:].partition(" ")
    if name == "binary":
        await ws.send(pattern(int(argument)))
    elif name == "fragments":
        await ws.send(argument.split("|"))
    elif name == "binfragments":
        size, count = (int(x) for x in argument.split())
        data = pattern(size)
        step = -(-size // count)
        await ws.send([data[i:i + step] for i in range(0, size, step)])
    elif name == "ping":
        waiter = await ws.ping(argument.encode())
        await waiter
        await ws.send("pong " + argument)
    elif name == "close":
        await ws.close(code=int(argument), reason="bye")
    elif name == "drop":
        ws.transport.abort()


async def handler(ws):
    try:
        async for message in ws:
            if isinstance(message, str) and message.startswith("cmd:"):
                await command(ws, message)
            else:
                await ws.send(message)
    except websockets.ConnectionClosed:
        pass


async def main():
    async with websockets.serve(handler, "127.0.0.1", 0, subprotocols=["vsws"], process_request=process_request,
                                ping_interval=None, max_size=1 << 24, compression=None) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        loop = asyncio.get_running_loop()
        await loop.run_in_executor(None, sys.stdin.read)


asyncio.run(main())
