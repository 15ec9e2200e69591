// The command-line options of the web game's Node tools (serve.mjs, the web
// benchmark), read by Node's own util.parseArgs: `--name value` or
// `--name=value`, `--help`, and one-line errors that name the argument.

import { parseArgs } from 'node:util';

// The values of `options` (parseArgs' table) given in argv, or null when
// --help was asked for; throws with a one-line reason naming the argument.
export function readOptions(argv, options, usage) {
  let values;
  try {
    ({ values } = parseArgs({ args: argv, options: { ...options, help: { type: 'boolean', default: false } } }));
  } catch (error) {
    const named = error.message.match(/'(-*[^' ]+)/)?.[1] ?? '';
    const reasons = {
      ERR_PARSE_ARGS_UNKNOWN_OPTION: `unknown argument "${named}"`,
      ERR_PARSE_ARGS_UNEXPECTED_POSITIONAL: `unexpected argument "${named}"`,
    };
    if (reasons[error.code] !== undefined) throw new Error(`${reasons[error.code]} (${usage})`);
    if (error.code === 'ERR_PARSE_ARGS_INVALID_OPTION_VALUE' && /argument missing/.test(error.message)) {
      throw new Error(`${named} needs a value`);
    }
    if (error.code === 'ERR_PARSE_ARGS_INVALID_OPTION_VALUE' && /does not take an argument/.test(error.message)) {
      throw new Error(`${named} takes no value`);
    }
    throw new Error(`${error.message.split('\n')[0]} (${usage})`);
  }
  if (values.help) return null;
  delete values.help;
  return values;
}

// A whole number from min to max given as option `name`; throws naming it.
export function wholeNumber(name, text, min, max, what = 'a whole number') {
  if (!/^\d{1,15}$/.test(text) || Number(text) < min || Number(text) > max) {
    throw new Error(`--${name} "${text}" is not ${what}`);
  }
  return Number(text);
}
