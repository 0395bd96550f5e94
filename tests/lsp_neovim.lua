-- Run by lsp_neovim.py inside a headless Neovim: starts zantera-lsp with the
-- editor's own LSP client on the story file, waits for its diagnostics, asks
-- for the definition of a label, and writes what the buffer and the cursor
-- show to a JSON file.
local server = os.getenv("ZANTERA_LSP")
local file = os.getenv("STORY_FILE")
local out = os.getenv("RESULT_FILE")
local jump_line = tonumber(os.getenv("JUMP_LINE"))

vim.cmd("edit " .. vim.fn.fnameescape(file))
local client = vim.lsp.start_client({
  name = "zantera",
  cmd = { server },
  root_dir = vim.fn.fnamemodify(file, ":h"),
})
vim.lsp.buf_attach_client(0, client)

local result = { client = client ~= nil }
result.diagnostics_arrived = vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 50)
result.diagnostics = {}
for _, d in ipairs(vim.diagnostic.get(0)) do
  table.insert(result.diagnostics, { line = d.lnum, col = d.col, severity = d.severity, code = d.code or "" })
end

vim.api.nvim_win_set_cursor(0, { jump_line, 6 })
vim.lsp.buf.definition()
result.moved = vim.wait(20000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= jump_line end, 50)
result.cursor = vim.api.nvim_win_get_cursor(0)

local f = io.open(out, "w")
f:write(vim.fn.json_encode(result))
f:close()
vim.lsp.stop_client(client)
vim.cmd("qa!")
