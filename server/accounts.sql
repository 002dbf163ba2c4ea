-- The shared account that every installed Korvanta uses, with the least it
-- needs: it may add reports (every column but `id`, which the server numbers),
-- read the released revisions and ask whether its own machine is blocked,
-- nothing else. It can never read a report (nor the e-mail address in one) or
-- the blacklist, change or delete a row, and it can log in only over TLS.
-- Loads on MariaDB 10.6 or later and on MySQL 8.0 or later (only PREPARE and
-- EXECUTE, no server-specific statement).
--
-- Run it as an administrator, after schema.sql, with the feedback database
-- selected and the password set first. server/create-account does that and
-- reads the password from standard input, so that it never shows up on a
-- command line (shell history, `ps`):
--
--   server/create-account korvanta < client-password.txt
--
-- Running it again for an existing account sets the password and the limits
-- anew and takes back any right given before, so it also rotates the password.
--
-- Settings, each a user variable set before this script (unset = default):
--   @client_password (required), @client_host ('%'), @client_user
--   ('korvanta_client'), and the limits below.
--
-- The password ends up in every installed copy's settings, so it protects
-- nothing by itself: the rights below, the checks of schema.sql and these
-- limits are what keep the reports private and the server usable.
--
-- Limits. They count for the account as a whole, that is for every
-- installation together, and a client that reaches one gets an error: the
-- program then says the report was not sent and keeps its text. A program
-- sends a few rows a week per installation (a report, a sign-up, one
-- installation record, the weekly revision check), one connection each with
-- two or three statements and at most one row, or one row per word of a
-- translation report. The defaults fit some ten thousand installations
-- (about 300 rows an hour on average) with room for peaks, and bound what
-- anyone holding the password can do: at most 1000 rows an hour (about 40 MB
-- with every text at its limit), 20 connections at once. Raise them with the
-- number of installations; 0 means no limit.
--   @max_user_connections      (20)    connections open at the same time
--   @max_connections_per_hour  (3000)  logins an hour
--   @max_queries_per_hour      (12000) statements an hour
--   @max_updates_per_hour      (1000)  rows added an hour

SET @client_host = IFNULL(@client_host, '%');
SET @client_user = IFNULL(@client_user, 'korvanta_client');
SET @client = CONCAT(QUOTE(@client_user), '@', QUOTE(@client_host));
SET @db = CONCAT('`', REPLACE(DATABASE(), '`', '``'), '`');
SET @limits = CONCAT(' WITH MAX_USER_CONNECTIONS ', CAST(IFNULL(@max_user_connections, 20) AS UNSIGNED),
                     ' MAX_CONNECTIONS_PER_HOUR ', CAST(IFNULL(@max_connections_per_hour, 3000) AS UNSIGNED),
                     ' MAX_QUERIES_PER_HOUR ', CAST(IFNULL(@max_queries_per_hour, 12000) AS UNSIGNED),
                     ' MAX_UPDATES_PER_HOUR ', CAST(IFNULL(@max_updates_per_hour, 1000) AS UNSIGNED));

-- A missing password stops here (CREATE USER rejects the NULL statement).
SET @sql = IF(@client_password IS NULL OR @client_password = '', NULL,
              CONCAT('CREATE USER IF NOT EXISTS ', @client, ' IDENTIFIED BY ', QUOTE(@client_password)));
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = CONCAT('ALTER USER ', @client, ' IDENTIFIED BY ', QUOTE(@client_password), ' REQUIRE SSL', @limits);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = NULL;
SET @client_password = NULL;

-- Rights from an earlier version of this script (whole tables, the blacklist)
-- go; then the account gets exactly these.
SET @sql = CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', @client);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = CONCAT('GRANT INSERT (`Guid`, `Idioma`, `Programa`, `Versao`, `Revisao`, `Incorreta`, `Correta`, ',
                  '`Ingles`, `Data`) ON ', @db, '.`AjudaTradutor` TO ', @client);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = CONCAT('GRANT INSERT (`Guid`, `Nome`, `Programa`, `Versao`, `Revisao`, `Idioma`, `Dado`, `Data`) ON ',
                  @db, '.`Bugs` TO ', @client);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = CONCAT('GRANT INSERT (`Guid`, `Nome`, `Programa`, `Versao`, `Revisao`, `Idioma`, `Dado`, `Data`) ON ',
                  @db, '.`Sugestoes` TO ', @client);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = CONCAT('GRANT INSERT (`Guid`, `Nome`, `Programa`, `Versao`, `Revisao`, `Idioma`, `Dado`, `Data`) ON ',
                  @db, '.`Novidades` TO ', @client);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = CONCAT('GRANT INSERT (`Programa`, `Versao`, `Revisao`, `Idioma`, `Data`) ON ', @db, '.`Instalacoes` TO ',
                  @client);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = CONCAT('GRANT SELECT ON ', @db, '.`Atualizacao` TO ', @client);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = CONCAT('GRANT EXECUTE ON FUNCTION ', @db, '.`MaquinaBloqueada` TO ', @client);
PREPARE s FROM @sql; EXECUTE s; DEALLOCATE PREPARE s;
SET @sql = NULL;
