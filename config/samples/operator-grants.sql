-- The narrowest rights DQX works with for an operator's server role (PostgreSQL).
-- The server's superuser first makes the roles (only a superuser or a CREATEROLE role may):
--     CREATE ROLE dqx_operators NOLOGIN;
--     CREATE ROLE clerk1 LOGIN PASSWORD '...' IN ROLE dqx_operators;
-- Then the owner of the database runs this file, after the first start has built the tables
-- (and again after a new version's first start, which may add tables):
--     psql -h DBHOST -p 5432 -U dqx_owner convo -f operator-grants.sql

-- A refused grant stops the file, and psql ends with a status other than 0.
\set ON_ERROR_STOP on

-- Every window reads; nothing but the owner changes a table's definition.
GRANT SELECT ON ALL TABLES IN SCHEMA public TO dqx_operators;

-- Candidates, fees, certificates, cancellations, awards, word lists and the masters.
GRANT INSERT, UPDATE, DELETE ON convo, convofee, certcan, reccert, rankreg, kanlib, autocorrect,
    degree, college, class, masuniv, masconvo TO dqx_operators;

-- Users: an operator changes only his own password (Password; an old-form password is replaced
-- by its hash at sign-in). Security (ADMIN only) needs INSERT, DELETE and UPDATE on masuser:
-- ADMIN works under the owner's role.
GRANT UPDATE (fpasswd) ON masuser TO dqx_operators;

-- The institution's details (Control) and the screen colours and font (Project Settings), for the
-- operators given those windows; the code, name and version of the installation stay the owner's.
GRANT UPDATE (fcompany, fadd1, fadd2, fadd3, fadd4, fphone, ffax, femail, fsignauth1, fsignauth2,
    fconvdate, fdegkan, ftdcol, ftocol, fscol, ffont, ffontsize, ffontcol, flbfontcol)
    ON control TO dqx_operators;
