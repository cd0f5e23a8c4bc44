// The phone remote's page in a real browser: starts the Windows side of the
// test (the command in the arguments, under Wine) and carries out each step
// it asks for ("PHONE-TEST <step>" on its output) in headless chromium,
// answering on its input. The Windows side checks what each step did and
// decides the result; this script fails only when the browser cannot do a
// step, and ends everything it started, in a bounded time.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const readline = require("readline");
const puppeteer = require("puppeteer-core");

const kStepTimeoutMs = 20000;
const kWholeTimeoutMs = 300000;
const kTyped = "h\u00e9llo w\u00f6rld";

const [command, ...args] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kestrum-chromium-"));
let browser = null;
let page = null;

const windows = spawn(command, args, { stdio: ["pipe", "pipe", "inherit"] });
const deadline = setTimeout(() => {
  console.error("phone_page_test: no result in time");
  windows.kill("SIGKILL");
}, kWholeTimeoutMs);

async function launch() {
  browser = await puppeteer.launch({
    executablePath: process.env.KESTRUM_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  page = await browser.newPage();
  page.setDefaultTimeout(kStepTimeoutMs);
  // A phone's screen.
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: false, deviceScaleFactor: 2 });
}

async function connected() {
  await page.waitForFunction(() => document.getElementById("state").textContent === "Connected");
}

async function tab(name) {
  await page.click(`nav button[data-tab="${name}"]`);
}

const steps = {
  async open(url, code) {
    await launch();
    await page.goto(url);
    await page.waitForSelector("#code", { visible: true });
    await page.type("#code", code);
    await page.click("#pair");
    await connected();
    // The README's picture of the page, when asked for.
    if (process.env.KESTRUM_PHONE_SCREENSHOT) await page.screenshot({ path: process.env.KESTRUM_PHONE_SCREENSHOT });
    return "paired";
  },
  async press(...name) {
    await tab("keys");
    await page.click(`#keys [data-press="${name.join(" ")}"]`);
    return "done";
  },
  async type() {
    await tab("typing");
    await page.type("#text", kTyped);
    await page.click("#sendText");
    return "done";
  },
  async move() {
    await tab("touchpad");
    const box = await (await page.$("#touch")).boundingBox();
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 90, y + 60, { steps: 12 });
    await page.mouse.up();
    return "done";
  },
  async quit() {
    return "bye";
  },
};

let queue = Promise.resolve();
readline.createInterface({ input: windows.stdout }).on("line", (line) => {
  console.log(line);
  const match = /^PHONE-TEST (\S+)\s*(.*)$/.exec(line.trim());
  if (!match) return;
  const [, step, rest] = match;
  queue = queue.then(async () => {
    let answer = "failed";
    try {
      answer = await steps[step](...(rest ? rest.split(" ") : []));
    } catch (error) {
      console.error(`phone_page_test: step ${step} failed: ${error.message}`);
    }
    windows.stdin.write(answer + "\n");
  });
});

windows.on("exit", async (code, signal) => {
  clearTimeout(deadline);
  try {
    if (browser) await browser.close();
  } catch (error) {
    console.error(`phone_page_test: closing the browser: ${error.message}`);
  }
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(code === 0 ? 0 : 1);
});
